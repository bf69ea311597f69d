#pragma once

#include <corvalind/cloud/channel/ChannelCodec.h>
#include <corvalind/engine/engine.h>

#include <QCoroTask>
#include <QObject>

namespace cv::cloud::native {

// Base of a native half: answers the calls of one channel. Each call runs as its own
// coroutine; a NativeError becomes an error reply with its code and message, anything
// else thrown becomes `internalCode` without a message (the reason goes to standard error). The plugin lives until the engine
// ends.
class ChannelPlugin : public QObject {
    Q_OBJECT
public:
    ChannelPlugin(CvPluginRegistrar* registrar, const char* channel, QString internalCode);
    ~ChannelPlugin() override;

    CvMessenger* messenger() const { return messenger_; }

    // Registers the plugin on its channel and deletes it when the engine ends.
    static void install(ChannelPlugin* plugin, CvPluginRegistrar* registrar);

protected:
    virtual QCoro::Task<QCborValue> handle(const channel::Call& call) = 0;
    // Sends the app a message on this channel, unasked: it arrives after every reply
    // completed before it.
    void notifyApp(const QString& method, const QCborMap& args);

private:
    static void onMessage(void* self, const uint8_t* message, size_t length, CvReply* reply);
    QCoro::Task<> answer(channel::Call call, CvReply* reply);

    CvMessenger* messenger_;
    QByteArray channel_;
    QString internalCode_;
};

} // namespace cv::cloud::native
