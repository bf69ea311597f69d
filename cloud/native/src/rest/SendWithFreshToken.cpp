/*
 * Retries a token-bearing request at most once: the first answer stands unless a token was sent
 * and refusesToken rejects it, in which case a fresh token is awaited and a rebuilt request is
 * sent.
 */
#include "rest/SendWithFreshToken.h"

#include "NativeError.h"
#include "rest/RestTransport.h"

#include <QObject>
#include <QPointer>

namespace cv::cloud::native {

QCoro::Task<RestResponse> sendWithFreshToken(const QObject* owner, RestTransport& transport, QString idToken,
                                             std::function<RestRequest(const QString& idToken)> request,
                                             std::function<bool(const RestResponse&)> refusesToken,
                                             std::function<QCoro::Task<QString>()> freshToken)
{
    // QPointer turns null if owner is destroyed while this coroutine is suspended, so the checks
    // after each await detect it.
    const QPointer<const QObject> alive(owner);
    const RestRequest first = request(idToken);
    RestResponse answer = co_await transport.send(first);
    if (idToken.isEmpty() || !refusesToken(answer))
        co_return answer;
    if (!alive)
        throw cancelled();
    const QString fresh = co_await freshToken();
    if (!alive)
        throw cancelled();
    if (fresh.isEmpty())
        co_return answer;
    const RestRequest second = request(fresh);
    co_return co_await transport.send(second);
}

} // namespace cv::cloud::native
