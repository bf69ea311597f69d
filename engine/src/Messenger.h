#pragma once

#include <corvalind/engine/AppBinding.h>
#include <corvalind/engine/engine.h>

#include <QHash>
#include <QObject>
#include <QPointer>

namespace cv::engine {

// The engine's one set of named channels: plugins install handlers, the app sends.
class Messenger final : public QObject, public AppMessenger {
    Q_OBJECT
public:
    using QObject::QObject;

    void setHandler(const QString& channel, CvMessageHandler handler, void* userData);
    bool hasHandler(const QString& channel) const;
    void send(const QString& channel, const QByteArray& message, std::function<void(ChannelReply)> onReply) override;
    void setMessageHandler(const QString& channel, std::function<void(const QByteArray&)> handler) override;

    // Hands a reply to the app on a later turn of the event loop.
    void deliver(std::function<void(ChannelReply)> onReply, ChannelReply reply);
    // Hands a plugin's message to the app's handler of its channel on a later turn.
    void post(const QString& channel, QByteArray message);

private:
    struct Handler {
        CvMessageHandler function = nullptr;
        void* userData = nullptr;
    };
    QHash<QString, Handler> handlers_;
    QHash<QString, std::function<void(const QByteArray&)>> appHandlers_;
};

} // namespace cv::engine

// A reply that a plugin still owes; freed when it is completed.
struct CvReply {
    QPointer<cv::engine::Messenger> messenger;
    std::function<void(cv::engine::ChannelReply)> onReply;
};
