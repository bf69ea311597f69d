#pragma once

#include "rest/RestRequest.h"
#include "rest/RestResponse.h"

#include <QCoroTask>
#include <QString>

#include <functional>

class QObject;

namespace cv::cloud::native {

class RestTransport;

// Sends the request that `request` makes for `idToken`. When the service refuses the token
// itself (it expired, or the service's clock runs ahead of ours), asks `freshToken` for a
// new one and sends once more with it; without a new one (empty) the first answer stands.
// A request without a token is sent once. Throws NativeError "cancelled" when `owner` goes
// before or while the new token is fetched.
QCoro::Task<RestResponse> sendWithFreshToken(const QObject* owner, RestTransport& transport, QString idToken,
                                             std::function<RestRequest(const QString& idToken)> request,
                                             std::function<bool(const RestResponse&)> refusesToken,
                                             std::function<QCoro::Task<QString>()> freshToken);

} // namespace cv::cloud::native
