/*
 * Answers the core channel. Its one method, initializeApp, checks the default app's options and
 * stores them in the engine's shared context. It then awaits each registered half's initializer in
 * turn and returns their values as plugin constants keyed by plugin name. The plugin acquires the
 * context when it is built and releases it when it is destroyed.
 */
#include "CorePlugin.h"

#include "NativeCloudContext.h"
#include "NativeError.h"

#include <corvalind/cloud/channel/ChannelProtocol.h>
#include <corvalind/cloud/native/plugins.h>

#include <QPointer>

namespace cv::cloud::native {

namespace key = channel::key;

CorePlugin::CorePlugin(CvPluginRegistrar* registrar)
    : ChannelPlugin(registrar, channel::kCoreChannel, QStringLiteral("internal")),
      context_(NativeCloudContext::acquire(messenger()))
{
}

CorePlugin::~CorePlugin()
{
    NativeCloudContext::release(messenger());
}

QCoro::Task<QCborValue> CorePlugin::handle(const channel::Call& call)
{
    if (call.method == channel::method::kInitializeApp)
        co_return co_await initializeApp(call.args);
    // Any other method fails with unimplemented, and the message names the method.
    throw NativeError(QStringLiteral("unimplemented"), QStringLiteral("Unknown method %1.").arg(call.method));
}

QCoro::Task<QCborValue> CorePlugin::initializeApp(const QCborMap& args)
{
    const AppOptions options = AppOptions::fromMap(args.value(key::kOptions).toMap());
    if (options.apiKey.isEmpty() || options.projectId.isEmpty() || options.appId.isEmpty())
        throw NativeError(QStringLiteral("invalid-argument"),
                          QStringLiteral("The app needs an API key, an app id and a project id."));
    // A repeated call with equal options passes and runs the initializers again; only different
    // options fail.
    if (context_.options() && !(*context_.options() == options))
        throw NativeError(QStringLiteral("duplicate-app"), QStringLiteral("The default app already exists with other options."));
    context_.setOptions(options);

    QPointer<CorePlugin> self(this);
    QCborMap constants;
    // Copied: a half may register while another one is still initialising.
    const auto initializers = context_.initializers();
    for (const auto& [pluginName, initialize] : initializers) {
        QCborValue value = co_await initialize(options);
        // The plugin may be deleted while an initializer is awaited, and then the coroutine throws
        // cancelled() instead of going on.
        if (!self)
            throw cancelled();
        constants.insert(pluginName, value);
    }
    QCborMap reply;
    reply.insert(key::kName, channel::kDefaultAppName);
    reply.insert(key::kPluginConstants, constants);
    co_return reply;
}

} // namespace cv::cloud::native

extern "C" void CvCloudCorePluginRegister(CvPluginRegistrar* registrar)
{
    // A null registrar registers nothing.
    if (!registrar)
        return;
    cv::cloud::native::ChannelPlugin::install(new cv::cloud::native::CorePlugin(registrar), registrar);
}
