#include "documents/DocumentsPlugin.h"

#include "NativeCloudContext.h"
#include "NativeError.h"
#include "documents/CommitCall.h"
#include "documents/DocumentWriteQueue.h"
#include "documents/GetDocumentCall.h"
#include "documents/IdTokenOwner.h"
#include "documents/PendingWriteStore.h"
#include "documents/PendingWrites.h"
#include "rest/BackendErrors.h"
#include "rest/RestTransport.h"
#include "rest/SendWithFreshToken.h"

#include <corvalind/cloud/channel/ChannelProtocol.h>
#include <corvalind/cloud/native/plugins.h>

#include <QPointer>

namespace cv::cloud::native {

namespace key = channel::key;

namespace {

// A collection or document id names one path segment and nothing else.
QString checkedSegment(const QCborMap& args, QLatin1String name)
{
    const QCborValue value = args.value(name);
    const QString text = value.toString();
    if (!value.isString() || text.isEmpty() || text.contains(QLatin1Char('/')) || text == QLatin1String(".")
        || text == QLatin1String(".."))
        throw NativeError(QStringLiteral("invalid-argument"), QStringLiteral("\"%1\" is not a valid %2.").arg(text, name));
    return text;
}

// The database refuses an expired token (or one its clock finds not yet valid) with 401.
bool refusesToken(const RestResponse& response)
{
    return response.httpStatus == 401;
}

// What one try of a write came to, from the database's answer. `ofAnAccount`: the write
// is kept for an account, which a refused token makes wait rather than give up.
WriteAttempt attemptOf(const RestResponse& response, bool ofAnAccount)
{
    using Outcome = WriteAttempt::Outcome;
    if (response.ok()) {
        // Only the database's commit answer says the write was applied; anything else in a
        // 200 (a page of a proxy, a cut-off body) is not taken as written.
        if (response.json.isMap())
            return WriteAttempt{Outcome::written, std::nullopt};
        return WriteAttempt{
            Outcome::unreachable,
            NativeError(QStringLiteral("internal"), QStringLiteral("The document database's answer could not be read."))};
    }
    const NativeError failure = documentsFailure(response);
    const int status = response.httpStatus;
    if (!response.answered() || status == 408 || status == 429 || status >= 500)
        return WriteAttempt{Outcome::unreachable, failure};
    if (status == 401 && ofAnAccount)
        return WriteAttempt{Outcome::noReader, failure};
    return WriteAttempt{Outcome::refused, failure};
}

} // namespace

DocumentsPlugin::DocumentsPlugin(CvPluginRegistrar* registrar)
    : ChannelPlugin(registrar, channel::kDocumentsChannel, QStringLiteral("internal")),
      context_(NativeCloudContext::acquire(messenger())),
      transport_(new RestTransport(RestTransport::timeoutFromEnvironment(), this))
{
    writes_ = std::make_unique<DocumentWriteQueue>(
        [this](QString uid, CommitCall call, QString tokenWhenMade) {
            return sendWrite(std::move(uid), std::move(call), std::move(tokenWhenMade));
        },
        [this]() -> cv::engine::TimerSource& { return timers(); });
    context_.addInitializer(channel::kDocumentsPlugin, [self = QPointer<DocumentsPlugin>(this)](const AppOptions& options) {
        if (!self)
            throw cancelled();
        return self->initialize(options);
    });
}

DocumentsPlugin::~DocumentsPlugin()
{
    // Before the transport goes: writes under way end as cancelled and stay kept.
    writes_.reset();
    context_.removeInitializer(channel::kDocumentsPlugin);
    NativeCloudContext::release(messenger());
}

cv::engine::TimerSource& DocumentsPlugin::timers()
{
    cv::engine::TimerSource* chosen = context_.timerSource();
    return chosen ? *chosen : eventLoopTimers_;
}

QCoro::Task<QCborValue> DocumentsPlugin::initialize(AppOptions options)
{
    // The core half lets the same app be initialised again, and only that.
    if (!endpoints_) {
        endpoints_ = ServiceEndpoints::resolve(options.projectId, options.apiKey);
        writes_->keepIn(std::make_unique<PendingWriteStore>(), endpoints_->documentsRoot());
    }
    co_return QCborMap();
}

const ServiceEndpoints& DocumentsPlugin::requireEndpoints() const
{
    if (!endpoints_)
        throw NativeError(QStringLiteral("no-app"), QStringLiteral("The default app is not initialised."));
    return *endpoints_;
}

QCoro::Task<QCborValue> DocumentsPlugin::handle(const channel::Call& call)
{
    if (call.method == channel::method::kGet)
        co_return co_await get(call.args);
    if (call.method == channel::method::kSet)
        co_return co_await set(call.args);
    throw NativeError(QStringLiteral("unimplemented"), QStringLiteral("Unknown method %1.").arg(call.method));
}

QCoro::Task<QString> DocumentsPlugin::idToken(bool forceRefresh)
{
    IdTokenSource* source = context_.idTokenSource();
    if (!source)
        co_return QString();
    std::optional<QString> token;
    std::optional<NativeError> failure;
    try {
        token = co_await source->idToken(forceRefresh);
    } catch (const NativeError& error) {
        failure = error;
    }
    if (failure) {
        if (isCancelled(*failure))
            throw *failure;
        // The document client reports in its own codes.
        throw NativeError(failure->code() == QLatin1String("network-request-failed") ? QStringLiteral("unavailable")
                                                                                     : QStringLiteral("unauthenticated"),
                          failure->message());
    }
    co_return token.value_or(QString());
}

QCoro::Task<DocumentsPlugin::TokenAnswer> DocumentsPlugin::tryIdToken(bool forceRefresh)
{
    TokenAnswer answer;
    try {
        answer.token = co_await idToken(forceRefresh);
    } catch (const NativeError& error) {
        if (isCancelled(error))
            throw;
        answer.failure = error;
    }
    co_return answer;
}

QCoro::Task<QString> DocumentsPlugin::freshTokenFor(QString uid, std::optional<NativeError>& unreachable)
{
    const TokenAnswer fresh = co_await tryIdToken(true);
    if (fresh.failure && fresh.failure->code() == QLatin1String("unavailable")) {
        unreachable = fresh.failure;
        co_return QString();
    }
    if (fresh.token.isEmpty() || (!uid.isEmpty() && idTokenOwner(fresh.token) != uid))
        co_return QString();
    co_return QString(fresh.token);
}

QCoro::Task<QCborValue> DocumentsPlugin::get(QCborMap args)
{
    const ServiceEndpoints endpoints = requireEndpoints();
    const GetDocumentCall call{checkedSegment(args, key::kCollection), checkedSegment(args, key::kId)};
    const QString documentName = QStringLiteral("%1/%2/%3").arg(endpoints.documentsRoot(), call.collection, call.id);
    const std::function<RestRequest(const QString&)> request = [call, endpoints](const QString& token) {
        return call.request(endpoints, token);
    };
    const std::function<bool(const RestResponse&)> refuses = refusesToken;
    QPointer<DocumentsPlugin> self(this);
    const QString token = co_await idToken(false);
    if (!self)
        throw cancelled();
    // What this account's writes left is read, not what was there before them.
    const QString uid = idTokenOwner(token);
    if (!uid.isEmpty()) {
        co_await writes_->flush(uid, documentName);
        if (!self)
            throw cancelled();
    }
    // The read is tried again only for the account it began for, never with the token of
    // one signed in meanwhile.
    std::optional<NativeError> unreachable;
    const std::function<QCoro::Task<QString>()> freshToken = [this, uid, &unreachable] {
        return freshTokenFor(uid, unreachable);
    };
    const RestResponse response = co_await sendWithFreshToken(this, *transport_, token, request, refuses, freshToken);
    if (!self)
        throw cancelled();
    if (unreachable)
        throw *unreachable;
    QCborMap reply;
    bool exists = false;
    QCborMap data;
    if (response.httpStatus == 404
        && response.errorObject().value(QStringLiteral("status")).toString() == QLatin1String("NOT_FOUND")) {
        exists = false;
    } else if (!response.ok()) {
        throw documentsFailure(response);
    } else {
        const std::optional<GetDocumentCall::Response> document =
            response.json.isMap() ? GetDocumentCall::parse(response.json.toMap()) : std::nullopt;
        if (!document)
            throw NativeError(QStringLiteral("internal"), QStringLiteral("The document database's answer could not be read."));
        exists = true;
        data = document->data;
    }
    writes_->contactMade();
    // Writes the database could not take just now still count for the reader.
    if (!uid.isEmpty()) {
        if (const std::vector<CommitCall> kept = writes_->pending(uid, documentName); !kept.empty()) {
            data = overlayPending(data, kept);
            exists = true;
        }
    }
    reply.insert(key::kExists, exists);
    reply.insert(key::kData, data);
    co_return reply;
}

QCoro::Task<QCborValue> DocumentsPlugin::set(QCborMap args)
{
    const ServiceEndpoints endpoints = requireEndpoints();
    const QString collection = checkedSegment(args, key::kCollection);
    const QString id = checkedSegment(args, key::kId);
    CommitCall call{QStringLiteral("%1/%2/%3").arg(endpoints.documentsRoot(), collection, id), args.value(key::kData).toMap(),
                    args.value(key::kMerge).isTrue()};
    // Checked now, so that a malformed write fails before it waits for its turn.
    call.body();

    QPointer<DocumentsPlugin> self(this);
    // The write belongs to the account signed in when it was made: its token is asked for
    // now, so a sign-out while it waits for its turn does not drop it.
    const IdTokenSource* sourceWhenMade = context_.idTokenSource();
    const QString madeBy = sourceWhenMade ? sourceWhenMade->signedInUid() : QString();
    const TokenAnswer token = co_await tryIdToken(false);
    if (!self)
        throw cancelled();
    QString uid = idTokenOwner(token.token);
    QString tokenWhenMade = token.token;
    const IdTokenSource* source = context_.idTokenSource();
    if (!madeBy.isEmpty() && (!source || source->signedInUid() != madeBy || (!uid.isEmpty() && uid != madeBy))) {
        // Another account signed in (or nobody is) while the token was refreshed: the write
        // stays its maker's, and waits for a token of theirs.
        uid = madeBy;
        tokenWhenMade.clear();
    } else if (token.failure) {
        // The token could not be refreshed just now; the write still is the signed-in
        // account's, and is kept for it.
        uid = source && token.failure->code() == QLatin1String("unavailable") ? source->signedInUid() : QString();
        if (uid.isEmpty())
            throw *token.failure;
    }
    const std::optional<NativeError> failure = co_await writes_->add(uid, std::move(call), tokenWhenMade);
    if (failure)
        throw *failure;
    co_return QCborValue(QCborValue::Null);
}

QCoro::Task<WriteAttempt> DocumentsPlugin::sendWrite(QString uid, CommitCall call, QString tokenWhenMade)
{
    using Outcome = WriteAttempt::Outcome;
    QPointer<DocumentsPlugin> self(this);
    const ServiceEndpoints endpoints = requireEndpoints();
    QString token = tokenWhenMade;
    bool tokenIsCurrent = uid.isEmpty();
    if (!uid.isEmpty()) {
        // Only a token of the write's own account: the one signed in now, or, while it is
        // still the account's, the one the write was made with.
        const TokenAnswer current = co_await tryIdToken(false);
        if (!self)
            throw cancelled();
        if (current.failure && current.failure->code() == QLatin1String("unavailable"))
            co_return WriteAttempt{Outcome::unreachable, current.failure};
        if (idTokenOwner(current.token) == uid) {
            token = current.token;
            tokenIsCurrent = true;
        } else if (idTokenOwner(tokenWhenMade) != uid) {
            co_return WriteAttempt{Outcome::noReader, NativeError(QStringLiteral("unauthenticated"),
                                                                  QStringLiteral("The write's account is not signed in."))};
        }
    }
    // A token other than the signed-in account's cannot be refreshed: its refusal stands.
    const std::function<RestRequest(const QString&)> request = [call, endpoints](const QString& idToken) {
        return call.request(endpoints, idToken);
    };
    const std::function<bool(const RestResponse&)> refusesCurrentToken = [tokenIsCurrent](const RestResponse& answer) {
        return tokenIsCurrent && refusesToken(answer);
    };
    std::optional<NativeError> unreachable;
    const std::function<QCoro::Task<QString>()> freshToken = [this, uid, &unreachable] {
        return freshTokenFor(uid, unreachable);
    };
    const RestResponse response = co_await sendWithFreshToken(this, *transport_, token, request, refusesCurrentToken, freshToken);
    if (!self)
        throw cancelled();
    if (unreachable)
        co_return WriteAttempt{Outcome::unreachable, unreachable};
    co_return attemptOf(response, !uid.isEmpty());
}

} // namespace cv::cloud::native

extern "C" void CvCloudDocumentsPluginRegister(CvPluginRegistrar* registrar)
{
    if (!registrar)
        return;
    cv::cloud::native::ChannelPlugin::install(new cv::cloud::native::DocumentsPlugin(registrar), registrar);
}
