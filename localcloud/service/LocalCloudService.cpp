#include "service/LocalCloudService.h"

#include "auth/RandomTokens.h"
#include "service/ServiceErrors.h"

#include <sodium.h>

#include <chrono>

namespace cv::localcloud {

namespace {

constexpr auto kAccountsPrefix = "/identitytoolkit.googleapis.com/v1/accounts:";
constexpr auto kTokenPath = "/securetoken.googleapis.com/v1/token";
constexpr auto kActionPath = "/emulator/action";
constexpr int kSecretBytes = 32;
const QString kSecretKey = QStringLiteral("id_token_secret");

qint64 systemClockUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Splits a path on '/' and percent-decodes each segment, so an encoded '/' stays inside
// its segment.
QStringList pathSegments(const QByteArray& path)
{
    QStringList segments;
    for (const QByteArray& raw : path.split('/'))
        segments.append(QString::fromUtf8(QByteArray::fromPercentEncoding(raw)));
    return segments;
}

HttpResponse notFound()
{
    return statusError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("The local service has no such path."));
}

HttpResponse methodNotAllowed()
{
    return statusError(405, QStringLiteral("UNIMPLEMENTED"), QStringLiteral("The local service does not answer this method here."));
}

} // namespace

std::unique_ptr<LocalCloudService> LocalCloudService::create(const ServiceConfig& config, QString* error)
{
    if (sodium_init() < 0) {
        *error = QStringLiteral("libsodium cannot start");
        return nullptr;
    }
    auto database = Database::open(config.databasePath, error);
    if (!database)
        return nullptr;
    try {
        // In one transaction, so that two services starting on a new file agree on it.
        Database::Transaction transaction(*database);
        auto secret = database->metaValue(kSecretKey);
        if (!secret || secret->size() != kSecretBytes) {
            secret = randomBytes(kSecretBytes);
            database->setMetaValue(kSecretKey, *secret);
        }
        transaction.commit();
        ServiceConfig effective = config;
        if (!effective.clock)
            effective.clock = systemClockUs;
        return std::unique_ptr<LocalCloudService>(new LocalCloudService(std::move(database), effective, *secret));
    } catch (const DatabaseError& failure) {
        *error = QString::fromUtf8(failure.what());
        return nullptr;
    }
}

LocalCloudService::LocalCloudService(std::unique_ptr<Database> database, const ServiceConfig& config, QByteArray secret)
    : m_database(std::move(database)), m_config(config), m_tokens(std::move(secret), config.projectId),
      m_auth(std::make_unique<AuthService>(*m_database, m_tokens, PasswordHasher(config.hashCost), config.clock)),
      m_documents(*m_database, m_tokens, config.clock),
      m_server([this](HttpRequest request, HttpResponder respond) { handle(request, respond); }, &LocalCloudService::refusal)
{
    m_documents.setProfileRule(config.profileRule);
    m_server.setTimeouts(config.timeouts);
    m_server.setMaxConnections(config.maxConnections);
}

LocalCloudService::~LocalCloudService()
{
    m_server.close();
    // Hashing in flight finishes before the database it answers into goes away.
    m_auth.reset();
}

bool LocalCloudService::listen(quint16 port, QString* error)
{
    if (!m_server.listen(port)) {
        *error = m_server.errorString();
        return false;
    }
    setLinkBase(QStringLiteral("http://127.0.0.1:%1").arg(m_server.port()));
    return true;
}

void LocalCloudService::handle(const HttpRequest& request, const HttpResponder& respond)
{
    if (m_requestObserver)
        m_requestObserver(request);
    try {
        route(request, respond);
    } catch (const DatabaseError& failure) {
        respond(internalError(failure.what()));
    }
}

void LocalCloudService::route(const HttpRequest& request, const HttpResponder& respond)
{
    const QByteArray path = request.path();
    const bool isPost = request.method == "POST";
    const bool isGet = request.method == "GET";

    if (path.startsWith(kAccountsPrefix)) {
        if (!isPost)
            return respond(methodNotAllowed());
        const QString verb = QString::fromUtf8(QByteArray::fromPercentEncoding(path.mid(qstrlen(kAccountsPrefix))));
        return m_auth->handleAccounts(verb, request, respond);
    }
    if (path == kTokenPath) {
        if (!isPost)
            return respond(methodNotAllowed());
        return m_auth->handleTokenRefresh(request, respond);
    }
    if (path == kActionPath) {
        if (!isGet)
            return respond(methodNotAllowed());
        return respond(m_auth->applyActionLink(request));
    }

    const QStringList segments = pathSegments(path);
    // "/emulator/v1/projects/<id>/oobCodes"
    if (segments.size() == 6 && segments[1] == QLatin1String("emulator") && segments[2] == QLatin1String("v1")
        && segments[3] == QLatin1String("projects") && segments[5] == QLatin1String("oobCodes")) {
        if (!isGet)
            return respond(methodNotAllowed());
        if (segments[4] != m_config.projectId)
            return respond(notFound());
        return respond(m_auth->listOobCodes());
    }
    // "/v1/projects/<id>/databases/<db>/documents..."
    if (segments.size() >= 7 && segments[1] == QLatin1String("v1") && segments[2] == QLatin1String("projects")
        && segments[4] == QLatin1String("databases"))
        return routeDocuments(segments, request, respond);
    respond(notFound());
}

void LocalCloudService::routeDocuments(const QStringList& segments, const HttpRequest& request, const HttpResponder& respond)
{
    const QString& resource = segments[6];
    const bool isCommit = resource == QLatin1String("documents:commit") && segments.size() == 7;
    const bool isDocument = resource == QLatin1String("documents") && segments.size() > 7;
    if (!isCommit && !isDocument)
        return respond(notFound());
    if (isCommit && request.method != "POST")
        return respond(methodNotAllowed());
    if (isDocument && request.method != "GET")
        return respond(methodNotAllowed());
    if (segments[3] != m_config.projectId)
        return respond(statusError(403, QStringLiteral("PERMISSION_DENIED"),
                                   QStringLiteral("Permission denied on resource project %1.").arg(segments[3])));
    if (segments[5] != QLatin1String("(default)"))
        return respond(statusError(404, QStringLiteral("NOT_FOUND"),
                                   QStringLiteral("The database %1 does not exist for project %2.").arg(segments[5], segments[3])));
    if (isCommit)
        return m_documents.commit(request, respond);
    respond(m_documents.read(segments.mid(7), request));
}

HttpResponse LocalCloudService::refusal(const HttpRequest& head, int status, const QByteArray& reason)
{
    QString message = QString::fromLatin1(reason);
    if (status == 413)
        message = QStringLiteral("Request payload size exceeds the limit: %1 bytes.").arg(HttpRequestParser::Limits{}.maxBodyBytes);
    HttpResponse response;
    if (status == 408)
        response = statusError(status, QStringLiteral("DEADLINE_EXCEEDED"), message);
    else if (status == 503)
        response = statusError(status, QStringLiteral("UNAVAILABLE"), message);
    else if (head.path().startsWith("/identitytoolkit.googleapis.com/"))
        response = authBadRequest(message, status);
    else
        response = statusError(status, QStringLiteral("INVALID_ARGUMENT"), message);
    response.closeConnection = true;
    return response;
}

} // namespace cv::localcloud
