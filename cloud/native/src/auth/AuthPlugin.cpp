#include "auth/AuthPlugin.h"

#include "NativeCloudContext.h"
#include "NativeError.h"
#include "auth/AuthSession.h"
#include "auth/CredentialStore.h"
#include "rest/RestTransport.h"
#include "rest/ServiceEndpoints.h"

#include <corvalind/cloud/channel/ChannelProtocol.h>
#include <corvalind/cloud/native/plugins.h>

#include <QPointer>

namespace cv::cloud::native {

namespace key = channel::key;
namespace method = channel::method;

namespace {

QCborValue accountValue(const std::optional<SignedInAccount>& account)
{
    if (!account)
        return QCborValue(QCborValue::Null);
    QCborMap map;
    map.insert(key::kUid, account->uid);
    map.insert(key::kEmail, account->email ? QCborValue(*account->email) : QCborValue(QCborValue::Null));
    map.insert(key::kEmailVerified, account->emailVerified);
    return map;
}

// One entry per project and app, so two deployments on one machine keep apart.
QString credentialKey(const AppOptions& options)
{
    return QStringLiteral("%1/%2").arg(options.projectId, options.appId);
}

} // namespace

AuthPlugin::AuthPlugin(CvPluginRegistrar* registrar)
    : ChannelPlugin(registrar, channel::kAuthChannel, QStringLiteral("internal-error")),
      context_(NativeCloudContext::acquire(messenger())),
      transport_(new RestTransport(RestTransport::timeoutFromEnvironment(), this))
{
    context_.addInitializer(channel::kAuthPlugin, [self = QPointer<AuthPlugin>(this)](const AppOptions& options) {
        if (!self)
            throw cancelled();
        return self->initialize(options);
    });
    // The engine drops the callback with its plugins when it ends first.
    cv_registrar_set_first_frame_callback(registrar, &AuthPlugin::onFirstFrameShown, this);
}

AuthPlugin::~AuthPlugin()
{
    context_.removeInitializer(channel::kAuthPlugin);
    if (session_ && context_.idTokenSource() == session_)
        context_.setIdTokenSource(nullptr);
    NativeCloudContext::release(messenger());
}

QCoro::Task<QCborValue> AuthPlugin::initialize(AppOptions options)
{
    // The core half lets the same app be initialised again, and only that.
    if (!session_) {
        ServiceEndpoints endpoints = ServiceEndpoints::resolve(options.projectId, options.apiKey);
        session_ = new AuthSession(AuthBackend(*transport_, std::move(endpoints)), new CredentialStore(credentialKey(options)),
                                   {}, this);
        context_.setIdTokenSource(session_);
        connect(session_, &AuthSession::stateChanged, this, &AuthPlugin::announceState);
        if (firstFrameShown_)
            restoreKeptAccountOnce();
    }
    co_return withAuthState();
}

void AuthPlugin::onFirstFrameShown(void* self)
{
    auto* plugin = static_cast<AuthPlugin*>(self);
    plugin->firstFrameShown_ = true;
    if (plugin->session_)
        plugin->restoreKeptAccountOnce();
}

void AuthPlugin::restoreKeptAccountOnce()
{
    // Not before the first screen is shown: the credential store (a D-Bus session and
    // the libraries that speak to it) is no part of what it needs, and the app does not
    // wait for it. It learns the kept account from the state sent when it is settled.
    if (restoreStarted_)
        return;
    restoreStarted_ = true;
    restoreKeptAccount(session_);
}

QCoro::Task<> AuthPlugin::restoreKeptAccount(QPointer<AuthSession> session)
{
    try {
        co_await session->restore();
    } catch (const NativeError&) {
        // Only when the session went meanwhile: the app is closing.
    }
}

void AuthPlugin::announceState()
{
    ++stateSerial_;
    notifyApp(method::kAuthStateChanged, withAuthState());
}

AuthSession& AuthPlugin::requireSession() const
{
    if (!session_)
        throw NativeError(QStringLiteral("no-app"), QStringLiteral("The default app is not initialised."));
    return *session_;
}

QCborMap AuthPlugin::withAuthState(QCborMap map) const
{
    map.insert(key::kCurrentUser, accountValue(session_ ? session_->currentUser() : std::nullopt));
    map.insert(key::kCurrentUserKnown, !session_ || session_->currentUserKnown());
    map.insert(key::kStateSerial, stateSerial_);
    return map;
}

QCoro::Task<> AuthPlugin::sendEmailVerification(QString uid)
{
    try {
        co_await requireSession().sendEmailVerification(uid);
    } catch (const NativeError& error) {
        // The verification page shows this error's text: a refusal's reason from the
        // service may go there, the text of a fault the reader cannot help may not.
        if (error.code() == QLatin1String("internal-error"))
            throw NativeError(error.code());
        throw;
    }
}

QCoro::Task<QCborValue> AuthPlugin::handle(const channel::Call& call)
{
    QPointer<AuthPlugin> self(this);
    const QString& name = call.method;
    const QString email = call.args.value(key::kEmail).toString();
    const QString password = call.args.value(key::kPassword).toString();
    const QString uid = call.args.value(key::kUid).toString();
    std::optional<SignedInAccount> user;

    const bool signsIn = name == method::kCreateUserWithEmailAndPassword || name == method::kSignInWithEmailAndPassword;
    if (name == method::kCreateUserWithEmailAndPassword)
        user = co_await requireSession().signUp(email, password);
    else if (name == method::kSignInWithEmailAndPassword)
        user = co_await requireSession().signIn(email, password);
    else if (name == method::kReload)
        co_await requireSession().reload(uid);
    else if (name == method::kSendEmailVerification)
        co_await sendEmailVerification(uid);
    else if (name == method::kSignOut)
        co_await requireSession().signOut();
    else
        throw NativeError(QStringLiteral("unimplemented"), QStringLiteral("Unknown method %1.").arg(name));

    if (!self)
        throw cancelled();
    QCborMap reply;
    if (signsIn)
        reply.insert(key::kUser, accountValue(user));
    co_return withAuthState(reply);
}

} // namespace cv::cloud::native

extern "C" void CvCloudAuthPluginRegister(CvPluginRegistrar* registrar)
{
    if (!registrar)
        return;
    cv::cloud::native::ChannelPlugin::install(new cv::cloud::native::AuthPlugin(registrar), registrar);
}
