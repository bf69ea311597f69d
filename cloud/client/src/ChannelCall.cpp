/*
 * Turns one call on a platform messaging channel into a coroutine result. The method and arguments
 * are encoded, sent through the AppMessenger, and the coroutine suspends until the messenger's
 * reply callback resumes it; the reply then becomes an exception or a decoded value.
 */
#include "ChannelCall.h"

#include <corvalind/cloud/CloudError.h>
#include <corvalind/cloud/channel/ChannelCodec.h>

#include <coroutine>

namespace cv::cloud::detail {

namespace {

// Always suspends, sends the message from await_suspend, and resumes the waiting coroutine from
// the reply callback. The callback captures this, so the awaiter must stay alive until the reply
// arrives; in callChannel it sits in the coroutine frame across the suspension.
class ReplyAwaiter {
public:
    ReplyAwaiter(engine::AppMessenger& messenger, QString channel, QByteArray message)
        : messenger_(messenger), channel_(std::move(channel)), message_(std::move(message))
    {
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        messenger_.send(channel_, message_, [this, waiting](engine::ChannelReply reply) {
            reply_ = std::move(reply);
            waiting.resume();
        });
    }
    engine::ChannelReply await_resume() { return std::move(reply_); }

private:
    engine::AppMessenger& messenger_;
    QString channel_;
    QByteArray message_;
    engine::ChannelReply reply_;
};

} // namespace

QCoro::Task<QCborValue> callChannel(engine::AppMessenger& messenger, const char* channel, QString method, QCborMap args,
                                    ErrorKind kind)
{
    // A named awaiter: GCC 12 destroys a temporary awaiter of a co_await twice when the
    // coroutine suspends on it.
    ReplyAwaiter awaiter(messenger, QString::fromLatin1(channel), channel::encodeCall(method, args));
    engine::ChannelReply reply = co_await awaiter;
    // For auth calls, an unregistered channel still becomes a CloudError, so only errors from a
    // handled auth channel become AuthError.
    if (!reply.ok) {
        if (kind == ErrorKind::auth && reply.errorCode != QLatin1String(engine::kChannelNotRegistered))
            throw AuthError(reply.errorCode, reply.errorMessage);
        throw CloudError(reply.errorCode, reply.errorMessage);
    }
    // A successful reply whose data cannot be decoded is reported as an internal error instead of
    // a value.
    std::optional<QCborValue> value = channel::decodeValue(reply.data);
    if (!value) {
        // An authentication error's text may reach a page; this one is for developers.
        if (kind == ErrorKind::auth)
            throw AuthError(QStringLiteral("internal-error"));
        throw CloudError(QStringLiteral("internal"),
                         QStringLiteral("The reply to %1 on %2 could not be read.").arg(method, QString::fromLatin1(channel)));
    }
    co_return *value;
}

} // namespace cv::cloud::detail
