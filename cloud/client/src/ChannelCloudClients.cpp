/*
 * Implements the core, auth and document clients over platform messaging channels, each call
 * passing CBOR arguments through callChannel. ChannelCloudClients owns one of each over a shared
 * messenger. Its initializeApp must finish before the auth client learns its starting state, which
 * it takes from the auth plugin's constants. The auth client also listens for state pushes on its
 * channel and keeps only the newest state by serial number. Coroutines waiting for the current
 * user are resumed on a later event loop turn.
 */
#include "ChannelCall.h"

#include <corvalind/cloud/ChannelCloudClients.h>
#include <corvalind/cloud/CloudError.h>
#include <corvalind/cloud/channel/ChannelCodec.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace cv::cloud {

using detail::callChannel;
using detail::ErrorKind;
namespace key = channel::key;
namespace method = channel::method;

namespace {

// Returns none unless the value is a map with a non-empty uid. A non-string email leaves the
// CloudUser default, and a missing emailVerified reads as false.
std::optional<CloudUser> decodeUser(const QCborValue& value)
{
    if (!value.isMap())
        return std::nullopt;
    const QCborMap map = value.toMap();
    CloudUser user;
    user.uid = map.value(key::kUid).toString();
    const QCborValue email = map.value(key::kEmail);
    if (email.isString())
        user.email = email.toString();
    user.emailVerified = map.value(key::kEmailVerified).toBool();
    if (user.uid.isEmpty())
        return std::nullopt;
    return user;
}

// The arguments shared by document calls: the collection and id of the target document.
QCborMap pathArgs(const DocumentPath& path)
{
    QCborMap args;
    args.insert(key::kCollection, path.collection);
    args.insert(key::kId, path.id);
    return args;
}

} // namespace

QCborValue DocumentClient::serverTimestamp()
{
    return channel::serverTimestamp();
}

ChannelCoreClient::ChannelCoreClient(engine::AppMessenger& messenger) : messenger_(messenger) {}

// Fails before any message is sent when a required setting is empty; authDomain and storageBucket
// are sent but not checked. On success it keeps the reply's plugin constants, an empty map when
// absent, and records that the app exists.
QCoro::Task<> ChannelCoreClient::initializeApp(const CloudOptions& options)
{
    const QStringList missing = options.missingSettings();
    if (!missing.isEmpty())
        throw CloudError(QStringLiteral("invalid-options"),
                         QStringLiteral("These deployment settings are not set: %1").arg(missing.join(QStringLiteral(", "))));
    QCborMap optionMap;
    optionMap.insert(key::kApiKey, options.apiKey);
    optionMap.insert(key::kAppId, options.appId);
    optionMap.insert(key::kMessagingSenderId, options.messagingSenderId);
    optionMap.insert(key::kProjectId, options.projectId);
    optionMap.insert(key::kAuthDomain, options.authDomain);
    optionMap.insert(key::kStorageBucket, options.storageBucket);
    QCborMap args;
    args.insert(key::kOptions, optionMap);
    const QCborValue reply =
        co_await callChannel(messenger_, channel::kCoreChannel, method::kInitializeApp, args, ErrorKind::cloud);
    pluginConstants_ = reply.toMap().value(key::kPluginConstants).toMap();
    hasApp_ = true;
}

// Undefined before initializeApp succeeds, or when the named plugin sent no constants.
QCborValue ChannelCoreClient::pluginConstants(const QString& pluginName) const
{
    return pluginConstants_.value(pluginName);
}

// The handler captures this, so it is registered here and cleared in the destructor.
ChannelAuthClient::ChannelAuthClient(engine::AppMessenger& messenger) : messenger_(messenger)
{
    messenger_.setMessageHandler(QString::fromLatin1(channel::kAuthChannel),
                                 [this](const QByteArray& message) { onMessage(message); });
}

ChannelAuthClient::~ChannelAuthClient()
{
    messenger_.setMessageHandler(QString::fromLatin1(channel::kAuthChannel), {});
}

// Without a map the starting state cannot be read. The current user is then treated as known with
// currentUser_ unchanged, so waiters are released instead of staying suspended.
void ChannelAuthClient::adoptPluginConstants(const QCborValue& constants)
{
    if (constants.isMap())
        applyState(constants.toMap());
    else
        becomeKnown();
}

// Pushed messages that do not decode, or that are not auth state changes, are ignored.
void ChannelAuthClient::onMessage(const QByteArray& message)
{
    const std::optional<channel::Call> call = channel::decodeCall(message);
    if (call && call->method == method::kAuthStateChanged)
        applyState(call->args);
}

// Applies a state only when its integer serial is greater than the last one applied, so an older
// push or reply arriving late cannot roll the user back. Example: after serial 5, a state with
// serial 4, 5 or no serial is dropped, while serial 6 replaces the user even when it decodes to
// none. Known-ness only ever turns on.
void ChannelAuthClient::applyState(const QCborMap& state)
{
    const QCborValue serial = state.value(key::kStateSerial);
    if (!serial.isInteger() || serial.toInteger() <= stateSerial_)
        return;
    stateSerial_ = serial.toInteger();
    currentUser_ = decodeUser(state.value(key::kCurrentUser));
    if (state.value(key::kCurrentUserKnown).isTrue())
        becomeKnown();
}

// Only the first call wakes waiters. The exchange empties the list, and each waiter is resumed
// through a queued call on the application object, never from inside this call.
void ChannelAuthClient::becomeKnown()
{
    if (currentUserKnown_)
        return;
    currentUserKnown_ = true;
    // On a later turn, like every other completion of this client.
    for (std::coroutine_handle<> waiting : std::exchange(knownWaiters_, {}))
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
}

namespace {

// Ready at once when the user is already known; otherwise it registers the coroutine for
// becomeKnown to resume. It refers to the client's fields, so the client must outlive the wait.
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

// Every auth reply is treated as a possible state update, so the map passes through applyState
// before the caller sees it.
QCoro::Task<QCborMap> ChannelAuthClient::call(QString method, QCborMap args)
{
    const QCborValue reply =
        co_await callChannel(messenger_, channel::kAuthChannel, std::move(method), std::move(args), ErrorKind::auth);
    QCborMap map = reply.toMap();
    applyState(map);
    co_return map;
}

// The reply's user decodes to none when it is absent or has no uid, so the credential may carry no
// user.
QCoro::Task<UserCredential> ChannelAuthClient::signInCall(QString method, const QString& email, const QString& password)
{
    QCborMap args;
    args.insert(key::kEmail, email);
    args.insert(key::kPassword, password);
    const QCborMap reply = co_await call(std::move(method), std::move(args));
    co_return UserCredential{decodeUser(reply.value(key::kUser))};
}

QCoro::Task<UserCredential> ChannelAuthClient::createUserWithEmailAndPassword(const QString& email, const QString& password)
{
    co_return co_await signInCall(method::kCreateUserWithEmailAndPassword, email, password);
}

QCoro::Task<UserCredential> ChannelAuthClient::signInWithEmailAndPassword(const QString& email, const QString& password)
{
    co_return co_await signInCall(method::kSignInWithEmailAndPassword, email, password);
}

// Only the uid of the given user is sent.
QCoro::Task<> ChannelAuthClient::reload(const CloudUser& user)
{
    QCborMap args;
    args.insert(key::kUid, user.uid);
    co_await call(method::kReload, std::move(args));
}

QCoro::Task<> ChannelAuthClient::sendEmailVerification(const CloudUser& user)
{
    QCborMap args;
    args.insert(key::kUid, user.uid);
    co_await call(method::kSendEmailVerification, std::move(args));
}

QCoro::Task<> ChannelAuthClient::signOut()
{
    co_await call(method::kSignOut, {});
}

ChannelDocumentClient::ChannelDocumentClient(engine::AppMessenger& messenger) : messenger_(messenger) {}

// A reply without a true exists flag means no document, whatever data it carries; data that is not
// a map reads as an empty map.
QCoro::Task<std::optional<QCborMap>> ChannelDocumentClient::get(const DocumentPath& path)
{
    const QCborValue reply =
        co_await callChannel(messenger_, channel::kDocumentsChannel, method::kGet, pathArgs(path), ErrorKind::cloud);
    const QCborMap map = reply.toMap();
    if (!map.value(key::kExists).toBool())
        co_return std::nullopt;
    co_return map.value(key::kData).toMap();
}

// The write mode is sent as a boolean merge flag, with replace as false.
QCoro::Task<> ChannelDocumentClient::set(const DocumentPath& path, const QCborMap& data, WriteMode mode)
{
    QCborMap args = pathArgs(path);
    args.insert(key::kData, data);
    args.insert(key::kMerge, mode == WriteMode::merge);
    co_await callChannel(messenger_, channel::kDocumentsChannel, method::kSet, std::move(args), ErrorKind::cloud);
}

ChannelCloudClients::ChannelCloudClients(engine::AppMessenger& messenger)
    : core_(messenger), auth_(messenger), documents_(messenger)
{
}

// The auth client adopts constants only after the core call succeeds. If initializeApp throws,
// waiters on the current user are not released here.
QCoro::Task<> ChannelCloudClients::initializeApp(const CloudOptions& options)
{
    co_await core_.initializeApp(options);
    auth_.adoptPluginConstants(core_.pluginConstants(channel::kAuthPlugin));
}

} // namespace cv::cloud
