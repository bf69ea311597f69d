/*
 * Connects a native half to one engine channel. install sets onMessage as the channel's handler
 * and leaves deletion of the plugin to the registrar's destroy callback. Each incoming message is
 * decoded into a call and passed to answer, a coroutine that awaits the subclass's handle and
 * turns its value or exception into a reply. notifyApp works the other way: it encodes an unasked
 * call and sends it on the same channel.
 */
#include "ChannelPlugin.h"

#include "NativeError.h"

#include <cstdio>

namespace cv::cloud::native {

ChannelPlugin::ChannelPlugin(CvPluginRegistrar* registrar, const char* channel, QString internalCode)
    : messenger_(cv_registrar_get_messenger(registrar)), channel_(channel), internalCode_(std::move(internalCode))
{
}

ChannelPlugin::~ChannelPlugin()
{
    // Clearing the handler stops the engine from calling onMessage with a pointer to this deleted
    // object.
    cv_messenger_set_handler(messenger_, channel_.constData(), nullptr, nullptr);
}

void ChannelPlugin::install(ChannelPlugin* plugin, CvPluginRegistrar* registrar)
{
    cv_messenger_set_handler(plugin->messenger_, plugin->channel_.constData(), &ChannelPlugin::onMessage, plugin);
    // The destroy callback deletes the plugin, so the subclass destructor runs first and then this
    // one removes the handler.
    cv_registrar_set_destroy_callback(
        registrar, [](void* self) { delete static_cast<ChannelPlugin*>(self); }, plugin);
}

void ChannelPlugin::onMessage(void* self, const uint8_t* message, size_t length, CvReply* reply)
{
    auto* plugin = static_cast<ChannelPlugin*>(self);
    std::optional<channel::Call> call =
        channel::decodeCall(QByteArray(reinterpret_cast<const char*>(message), static_cast<qsizetype>(length)));
    if (!call) {
        std::fprintf(stderr, "Corvalind: a message on %s could not be read\n", plugin->channel_.constData());
        std::fflush(stderr);
        // A message that cannot be decoded still gets a reply, with the internal code and no
        // message.
        cv_reply_error(reply, plugin->internalCode_.toUtf8().constData(), nullptr);
        return;
    }
    // The returned task is not kept, so the reply is sent from inside answer whenever handle
    // finishes.
    plugin->answer(std::move(*call), reply);
}

QCoro::Task<> ChannelPlugin::answer(channel::Call call, CvReply* reply)
{
    // Copies: the plugin may be gone when the call ends.
    const QByteArray internalCode = internalCode_.toUtf8();
    const QByteArray channelName = channel_;
    try {
        const QCborValue result = co_await handle(call);
        const QByteArray bytes = channel::encodeValue(result);
        cv_reply_success(reply, reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    } catch (const NativeError& error) {
        const QByteArray code = error.code().toUtf8();
        const QByteArray message = error.message().value_or(QString()).toUtf8();
        // An error without a message passes null rather than an empty string.
        cv_reply_error(reply, code.constData(), error.message() ? message.constData() : nullptr);
    } catch (const std::exception& error) {
        // A fault of ours, not something a reader could act on: the text is for developers.
        std::fprintf(stderr, "Corvalind: %s on %s failed: %s\n", call.method.toUtf8().constData(), channelName.constData(),
                     error.what());
        std::fflush(stderr);
        cv_reply_error(reply, internalCode.constData(), nullptr);
    }
}

void ChannelPlugin::notifyApp(const QString& method, const QCborMap& args)
{
    const QByteArray bytes = channel::encodeCall(method, args);
    cv_messenger_send(messenger_, channel_.constData(), reinterpret_cast<const uint8_t*>(bytes.constData()),
                      static_cast<size_t>(bytes.size()));
}

} // namespace cv::cloud::native
