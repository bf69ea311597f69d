#include "ChannelPlugin.h"

#include "NativeError.h"


namespace cv::cloud::native {

ChannelPlugin::ChannelPlugin(CvPluginRegistrar* registrar, const char* channel, QString internalCode)
    : messenger_(cv_registrar_get_messenger(registrar))
    , channel_(channel)
    , internalCode_(std::move(internalCode))
{
}

ChannelPlugin::~ChannelPlugin()
{
    cv_messenger_set_handler(messenger_, channel_.constData(), nullptr, nullptr);
}

void ChannelPlugin::install(ChannelPlugin* plugin, CvPluginRegistrar* registrar)
{
    cv_messenger_set_handler(plugin->messenger_, plugin->channel_.constData(), &ChannelPlugin::onMessage, plugin);
    cv_registrar_set_destroy_callback(
        registrar, [](void* self) { delete static_cast<ChannelPlugin*>(self); }, plugin);
}

void ChannelPlugin::onMessage(void* self, const uint8_t* message, size_t length, CvReply* reply)
{
    auto* plugin = static_cast<ChannelPlugin*>(self);
    std::optional<channel::Call> call =
        channel::decodeCall(QByteArray(reinterpret_cast<const char*>(message), static_cast<qsizetype>(length)));
    if (!call) {
        cv_reply_error(reply, plugin->internalCode_.toUtf8().constData(), "The message could not be read.");
        return;
    }
    plugin->answer(std::move(*call), reply);
}

QCoro::Task<> ChannelPlugin::answer(channel::Call call, CvReply* reply)
{
    const QByteArray internalCode = internalCode_.toUtf8();
    try {
        const QCborValue result = co_await handle(call);
        const QByteArray bytes = channel::encodeValue(result);
        cv_reply_success(reply, reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    } catch (const NativeError& error) {
        const QByteArray code = error.code().toUtf8();
        const QByteArray message = error.message().value_or(QString()).toUtf8();
        cv_reply_error(reply, code.constData(), error.message() ? message.constData() : nullptr);
    } catch (const std::exception& error) {
        cv_reply_error(reply, internalCode.constData(), error.what());
    }
}

} // namespace cv::cloud::native
