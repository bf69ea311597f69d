/*
 * Routes messages by channel name in two directions. App sends go to plugin C handlers, each of
 * which receives a CvReply it must complete. Plugin posts go to the app's std::function handlers.
 * Replies, including the error reply for a channel nobody handles, and posts all reach the app
 * through queued calls on this object, never inside the call that made them.
 */
#include "Messenger.h"

#include <QMetaObject>

namespace cv::engine {

AppMessenger::~AppMessenger() = default;

void Messenger::setHandler(const QString& channel, CvMessageHandler handler, void* userData)
{
    // A null handler unregisters the channel; otherwise insert replaces any handler already on it.
    if (handler)
        handlers_.insert(channel, Handler{handler, userData});
    else
        handlers_.remove(channel);
}

bool Messenger::hasHandler(const QString& channel) const
{
    return handlers_.contains(channel);
}

void Messenger::send(const QString& channel, const QByteArray& message, std::function<void(ChannelReply)> onReply)
{
    const auto it = handlers_.constFind(channel);
    // Even the not-registered error reaches onReply on a later turn, never synchronously.
    if (it == handlers_.constEnd()) {
        ChannelReply reply;
        reply.errorCode = QString::fromLatin1(kChannelNotRegistered);
        reply.errorMessage = QStringLiteral("No plugin handles the channel \"%1\".").arg(channel);
        deliver(std::move(onReply), std::move(reply));
        return;
    }
    // The handler owns the reply handle from here on and completes it exactly once.
    auto* pending = new CvReply{QPointer<Messenger>(this), std::move(onReply)};
    it->function(it->userData, reinterpret_cast<const uint8_t*>(message.constData()), static_cast<size_t>(message.size()),
                 pending);
}

void Messenger::deliver(std::function<void(ChannelReply)> onReply, ChannelReply reply)
{
    // An empty callback means the sender wants no reply, so it is dropped.
    if (!onReply)
        return;
    // Queued with this object as context: if the Messenger is destroyed first, Qt drops the call.
    QMetaObject::invokeMethod(
        this, [onReply = std::move(onReply), reply = std::move(reply)]() mutable { onReply(std::move(reply)); },
        Qt::QueuedConnection);
}

void Messenger::setMessageHandler(const QString& channel, std::function<void(const QByteArray&)> handler)
{
    if (handler)
        appHandlers_.insert(channel, std::move(handler));
    else
        appHandlers_.remove(channel);
}

void Messenger::post(const QString& channel, QByteArray message)
{
    // Queued like replies, so the app sees messages and replies in the order they were made.
    QMetaObject::invokeMethod(
        this,
        [this, channel, message = std::move(message)] {
            const auto it = appHandlers_.constFind(channel);
            if (it == appHandlers_.constEnd())
                return;
            // A copy: the handler may replace or remove itself.
            const std::function<void(const QByteArray&)> handler = *it;
            handler(message);
        },
        Qt::QueuedConnection);
}

} // namespace cv::engine
