#include "documents/DocumentsPlugin.h"

#include "NativeCloudContext.h"
#include "NativeError.h"
#include "documents/CommitCall.h"
#include "documents/DocumentWriteQueue.h"
#include "documents/GetDocumentCall.h"
#include "rest/BackendErrors.h"
#include "rest/RestTransport.h"

#include <corvalind/cloud/native/plugins.h>

#include <QPointer>

namespace cv::cloud::native {

namespace {

NativeError cancelled()
{
    return NativeError(QStringLiteral("cancelled"), QStringLiteral("The app is closing."));
}

// A collection or document id names one path segment and nothing else.
QString checkedSegment(const QCborMap& args, const char* name)
{
    const QCborValue value = args.value(QLatin1String(name));
    const QString text = value.toString();
    if (!value.isString() || text.isEmpty() || text.contains(QLatin1Char('/')) || text == QLatin1String(".")
        || text == QLatin1String(".."))
        throw NativeError(QStringLiteral("invalid-argument"),
                          QStringLiteral("\"%1\" is not a valid %2.").arg(text, QLatin1String(name)));
    return text;
}

} // namespace

DocumentsPlugin::DocumentsPlugin(CvPluginRegistrar* registrar)
    : ChannelPlugin(registrar, channel::kDocumentsChannel, QStringLiteral("internal"))
    , context_(NativeCloudContext::acquire(messenger()))
    , transport_(new RestTransport(RestTransport::timeoutFromEnvironment(), this))
    , writes_(std::make_shared<DocumentWriteQueue>())
{
    context_.addInitializer(QStringLiteral(CV_CLOUD_DOCUMENTS_PLUGIN), [self = QPointer<DocumentsPlugin>(this)](const AppOptions& options) {
        if (!self)
            throw cancelled();
        return self->initialize(options);
    });
}

DocumentsPlugin::~DocumentsPlugin()
{
    context_.removeInitializer(QStringLiteral(CV_CLOUD_DOCUMENTS_PLUGIN));
    NativeCloudContext::release(messenger());
}

QCoro::Task<QCborValue> DocumentsPlugin::initialize(AppOptions options)
{
    endpoints_ = ServiceEndpoints::resolve(options.projectId, options.apiKey);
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
    if (call.method == QLatin1String("get"))
        co_return co_await get(call.args);
    if (call.method == QLatin1String("set"))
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
        if (failure->code() == QLatin1String("cancelled"))
            throw *failure;
        // The document client reports in its own codes.
        throw NativeError(failure->code() == QLatin1String("network-request-failed") ? QStringLiteral("unavailable")
                                                                                       : QStringLiteral("unauthenticated"),
                          failure->message());
    }
    co_return token.value_or(QString());
}

QCoro::Task<RestResponse> DocumentsPlugin::sendAuthorized(std::function<RestRequest(const QString& idToken)> makeRequest)
{
    co_return co_await sendAuthorized(std::move(makeRequest), idToken(false));
}

QCoro::Task<RestResponse> DocumentsPlugin::sendAuthorized(std::function<RestRequest(const QString& idToken)> makeRequest,
                                                          QCoro::Task<QString> firstToken)
{
    QPointer<DocumentsPlugin> self(this);
    QString token = co_await std::move(firstToken);
    if (!self)
        throw cancelled();
    const RestRequest first = makeRequest(token);
    RestResponse response = co_await transport_->send(first);
    if (response.httpStatus != 401 || token.isEmpty())
        co_return response;
    // The database found the token expired (or its clock runs ahead of ours).
    if (!self)
        throw cancelled();
    token = co_await idToken(true);
    if (!self)
        throw cancelled();
    if (token.isEmpty())
        co_return response;
    const RestRequest second = makeRequest(token);
    co_return co_await transport_->send(second);
}

QCoro::Task<QCborValue> DocumentsPlugin::get(QCborMap args)
{
    const ServiceEndpoints endpoints = requireEndpoints();
    const GetDocumentCall call{checkedSegment(args, "collection"), checkedSegment(args, "id")};
    const std::function<RestRequest(const QString&)> makeRequest = [call, endpoints](const QString& token) {
        return call.request(endpoints, token);
    };
    const RestResponse response = co_await sendAuthorized(makeRequest);
    QCborMap reply;
    if (response.httpStatus == 404
        && response.errorObject().value(QStringLiteral("status")).toString() == QLatin1String("NOT_FOUND")) {
        reply.insert(QStringLiteral("exists"), false);
        reply.insert(QStringLiteral("data"), QCborMap());
        co_return reply;
    }
    if (!response.ok())
        throw documentsFailure(response);
    const std::optional<GetDocumentCall::Response> document =
        response.json.isMap() ? GetDocumentCall::parse(response.json.toMap()) : std::nullopt;
    if (!document)
        throw NativeError(QStringLiteral("internal"), QStringLiteral("The document database's answer could not be read."));
    reply.insert(QStringLiteral("exists"), true);
    reply.insert(QStringLiteral("data"), document->data);
    co_return reply;
}

QCoro::Task<QCborValue> DocumentsPlugin::set(QCborMap args)
{
    const ServiceEndpoints endpoints = requireEndpoints();
    const QString collection = checkedSegment(args, "collection");
    const QString id = checkedSegment(args, "id");
    const CommitCall call{QStringLiteral("%1/%2/%3").arg(endpoints.documentsRoot(), collection, id),
                          args.value(QStringLiteral("data")).toMap(), args.value(QStringLiteral("merge")).isTrue()};
    // Built now, so that a malformed write fails before it waits for its turn.
    const RestRequest withoutToken = call.request(endpoints, QString());

    const std::shared_ptr<DocumentWriteQueue> writes = writes_;
    const QString key = collection + QLatin1Char('/') + id;
    QPointer<DocumentsPlugin> self(this);
    // The write belongs to the account signed in when it was made: its token is asked
    // for now, so a sign-out while it waits for its turn does not drop it.
    QCoro::Task<QString> token = idToken(false);
    co_await writes->enter(key);
    DocumentWriteQueue::Turn turn(writes, key);
    if (!self)
        throw cancelled();
    const std::function<RestRequest(const QString&)> makeRequest = [withoutToken](const QString& token) {
        RestRequest request = withoutToken;
        request.bearerToken = token;
        return request;
    };
    const RestResponse response = co_await sendAuthorized(makeRequest, std::move(token));
    if (!response.ok())
        throw documentsFailure(response);
    // Only the database's commit answer says the write was applied; anything else in a
    // 200 (a page of a proxy, a cut-off body) is not reported as written.
    if (!response.json.isMap())
        throw NativeError(QStringLiteral("internal"), QStringLiteral("The document database's answer could not be read."));
    co_return QCborValue(QCborValue::Null);
}

} // namespace cv::cloud::native

extern "C" void CvCloudDocumentsPluginRegister(CvPluginRegistrar* registrar)
{
    if (!registrar)
        return;
    cv::cloud::native::ChannelPlugin::install(new cv::cloud::native::DocumentsPlugin(registrar), registrar);
}
