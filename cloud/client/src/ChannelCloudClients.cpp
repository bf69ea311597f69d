#include <corvalind/cloud/ChannelCloudClients.h>

#include "ChannelCall.h"

#include <corvalind/cloud/CloudError.h>
#include <corvalind/cloud/channel/ChannelCodec.h>
#include <corvalind/cloud/native/plugins.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace cv::cloud {

using detail::callChannel;
using detail::ErrorKind;

namespace {

std::optional<CloudUser> decodeUser(const QCborValue& value)
{
    if (!value.isMap())
        return std::nullopt;
    const QCborMap map = value.toMap();
    CloudUser user;
    user.uid = map.value(QStringLiteral("uid")).toString();
    const QCborValue email = map.value(QStringLiteral("email"));
    if (email.isString())
        user.email = email.toString();
    user.emailVerified = map.value(QStringLiteral("emailVerified")).toBool();
    if (user.uid.isEmpty())
        return std::nullopt;
    return user;
}

QCborMap pathArgs(const DocumentPath& path)
{
    QCborMap args;
    args.insert(QStringLiteral("collection"), path.collection);
    args.insert(QStringLiteral("id"), path.id);
    return args;
}

} // namespace

QCborValue DocumentClient::serverTimestamp()
{
    return channel::serverTimestamp();
}

ChannelCoreClient::ChannelCoreClient(engine::AppMessenger& messenger)
    : messenger_(messenger)
{
}

QCoro::Task<> ChannelCoreClient::initializeApp(const CloudOptions& options)
{
    const QStringList missing = options.missingSettings();
    if (!missing.isEmpty())
        throw CloudError(QStringLiteral("invalid-options"),
                         QStringLiteral("These deployment settings are not set: %1").arg(missing.join(QStringLiteral(", "))));
    QCborMap optionMap;
    optionMap.insert(QStringLiteral("apiKey"), options.apiKey);
    optionMap.insert(QStringLiteral("appId"), options.appId);
    optionMap.insert(QStringLiteral("messagingSenderId"), options.messagingSenderId);
    optionMap.insert(QStringLiteral("projectId"), options.projectId);
    optionMap.insert(QStringLiteral("authDomain"), options.authDomain);
    optionMap.insert(QStringLiteral("storageBucket"), options.storageBucket);
    QCborMap args;
    args.insert(QStringLiteral("options"), optionMap);
    const QCborValue reply = co_await callChannel(messenger_, channel::kCoreChannel, QStringLiteral("initializeApp"),
                                                  args, ErrorKind::Cloud);
    pluginConstants_ = reply.toMap().value(QStringLiteral("pluginConstants")).toMap();
    hasApp_ = true;
}

QCborValue ChannelCoreClient::pluginConstants(const QString& pluginName) const
{
    return pluginConstants_.value(pluginName);
}

ChannelAuthClient::ChannelAuthClient(engine::AppMessenger& messenger)
    : messenger_(messenger)
{
    messenger_.setMessageHandler(QString::fromLatin1(channel::kAuthChannel),
                                 [this](const QByteArray& message) { onMessage(message); });
}

ChannelAuthClient::~ChannelAuthClient()
{
    messenger_.setMessageHandler(QString::fromLatin1(channel::kAuthChannel), {});
}

void ChannelAuthClient::adoptPluginConstants(const QCborValue& constants)
{
    if (constants.isMap())
        applyState(constants.toMap());
    else
        becomeKnown();
}

void ChannelAuthClient::onMessage(const QByteArray& message)
{
    const std::optional<channel::Call> call = channel::decodeCall(message);
    if (call && call->method == QLatin1String("authStateChanged"))
        applyState(call->args);
}

void ChannelAuthClient::applyState(const QCborMap& state)
{
    const QCborValue serial = state.value(QStringLiteral("stateSerial"));
    if (!serial.isInteger() || serial.toInteger() <= stateSerial_)
        return;
    stateSerial_ = serial.toInteger();
    currentUser_ = decodeUser(state.value(QStringLiteral("currentUser")));
    if (state.value(QStringLiteral("currentUserKnown")).isTrue())
        becomeKnown();
}

void ChannelAuthClient::becomeKnown()
{
    if (currentUserKnown_)
        return;
    currentUserKnown_ = true;
    // On a later turn, like every other completion of this client.
    for (std::coroutine_handle<> waiting : std::exchange(knownWaiters_, {}))
        QMetaObject::invokeMethod(QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
}

namespace {

struct KnownAwaiter {
    const bool& known;
    std::vector<std::coroutine_handle<>>& waiters;
    bool await_ready() const noexcept { return known; }
    void await_suspend(std::coroutine_handle<> waiting) { waiters.push_back(waiting); }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<> ChannelAuthClient::whenCurrentUserKnown()
{
    // A named awaiter: GCC 12 destroys a braced temporary of a co_await twice.
    KnownAwaiter awaiter{currentUserKnown_, knownWaiters_};
    co_await awaiter;
}

QCoro::Task<QCborMap> ChannelAuthClient::call(QString method, QCborMap args)
{
    const QCborValue reply = co_await callChannel(messenger_, channel::kAuthChannel, std::move(method),
                                                  std::move(args), ErrorKind::Auth);
    QCborMap map = reply.toMap();
    applyState(map);
    co_return map;
}

QCoro::Task<UserCredential> ChannelAuthClient::signInCall(QString method, const QString& email, const QString& password)
{
    QCborMap args;
    args.insert(QStringLiteral("email"), email);
    args.insert(QStringLiteral("password"), password);
    const QCborMap reply = co_await call(std::move(method), std::move(args));
    co_return UserCredential{decodeUser(reply.value(QStringLiteral("user")))};
}

QCoro::Task<UserCredential> ChannelAuthClient::createUserWithEmailAndPassword(const QString& email, const QString& password)
{
    co_return co_await signInCall(QStringLiteral("createUserWithEmailAndPassword"), email, password);
}

QCoro::Task<UserCredential> ChannelAuthClient::signInWithEmailAndPassword(const QString& email, const QString& password)
{
    co_return co_await signInCall(QStringLiteral("signInWithEmailAndPassword"), email, password);
}

QCoro::Task<> ChannelAuthClient::reload(const CloudUser& user)
{
    QCborMap args;
    args.insert(QStringLiteral("uid"), user.uid);
    co_await call(QStringLiteral("reload"), std::move(args));
}

QCoro::Task<> ChannelAuthClient::sendEmailVerification(const CloudUser& user)
{
    QCborMap args;
    args.insert(QStringLiteral("uid"), user.uid);
    co_await call(QStringLiteral("sendEmailVerification"), std::move(args));
}

QCoro::Task<> ChannelAuthClient::signOut()
{
    co_await call(QStringLiteral("signOut"), {});
}

ChannelDocumentClient::ChannelDocumentClient(engine::AppMessenger& messenger)
    : messenger_(messenger)
{
}

QCoro::Task<std::optional<QCborMap>> ChannelDocumentClient::get(const DocumentPath& path)
{
    const QCborValue reply = co_await callChannel(messenger_, channel::kDocumentsChannel, QStringLiteral("get"),
                                                  pathArgs(path), ErrorKind::Cloud);
    const QCborMap map = reply.toMap();
    if (!map.value(QStringLiteral("exists")).toBool())
        co_return std::nullopt;
    co_return map.value(QStringLiteral("data")).toMap();
}

QCoro::Task<> ChannelDocumentClient::set(const DocumentPath& path, const QCborMap& data, WriteMode mode)
{
    QCborMap args = pathArgs(path);
    args.insert(QStringLiteral("data"), data);
    args.insert(QStringLiteral("merge"), mode == WriteMode::Merge);
    co_await callChannel(messenger_, channel::kDocumentsChannel, QStringLiteral("set"), std::move(args), ErrorKind::Cloud);
}

ChannelCloudClients::ChannelCloudClients(engine::AppMessenger& messenger)
    : core_(messenger), auth_(messenger), documents_(messenger)
{
}

QCoro::Task<> ChannelCloudClients::initializeApp(const CloudOptions& options)
{
    co_await core_.initializeApp(options);
    auth_.adoptPluginConstants(core_.pluginConstants(QString::fromLatin1(CV_CLOUD_AUTH_PLUGIN)));
}

} // namespace cv::cloud
