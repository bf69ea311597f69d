/*
 * Builds the local service from a config and answers each HTTP request by matching its path
 * against the route table and calling the member handler bound to it. create() starts libsodium
 * and opens the database. It then loads or makes the id-token secret inside one transaction, and
 * only after that constructs the service. A request goes from the server to handle, then route,
 * then a handler that forwards to the authentication or document service. Requests the HTTP layer
 * itself refuses are answered by the static refusal(), which picks an error shape from the path
 * and always closes the connection.
 */
#include "service/LocalCloudService.h"

#include "auth/RandomTokens.h"
#include "service/ServiceErrors.h"

#include <sodium.h>

#include <chrono>

namespace cv::localcloud {

namespace {

// The secret is 32 bytes, and a stored value of any other length is replaced.
constexpr int kSecretBytes = 32;
const QString kSecretKey = QStringLiteral("id_token_secret");

qint64 systemClockUs()
{
    using namespace std::chrono;
    // The default clock, in microseconds since the epoch as ServiceConfig::clock expects.
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

HttpResponse notFound()
{
    return statusError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("The local service has no such path."));
}

HttpResponse methodNotAllowed()
{
    return statusError(405, QStringLiteral("UNIMPLEMENTED"),
                       QStringLiteral("The local service does not answer this method here."));
}

} // namespace

std::unique_ptr<LocalCloudService> LocalCloudService::create(const ServiceConfig& config, QString* error)
{
    // sodium_init returns a negative value only on failure; 1 means it had already run.
    if (sodium_init() < 0) {
        *error = QStringLiteral("libsodium cannot start");
        return nullptr;
    }
    auto database = Database::open(config.databasePath, error);
    if (!database)
        return nullptr;
    // Any DatabaseError from the transaction, a read or the commit becomes the error text, and
    // create returns null.
    try {
        // In one transaction, so that two services starting on a new file agree on it.
        Database::Transaction transaction(*database);
        auto secret = database->metaValue(kSecretKey);
        // A missing secret, or one of the wrong length, is replaced by fresh random bytes and
        // stored. Otherwise the stored secret is reused across restarts.
        if (!secret || secret->size() != kSecretBytes) {
            secret = randomBytes(kSecretBytes);
            database->setMetaValue(kSecretKey, *secret);
        }
        transaction.commit();
        ServiceConfig effective = config;
        // An empty clock is filled in here, so auth and documents always receive a callable one.
        if (!effective.clock)
            effective.clock = systemClockUs;
        // The constructor is private, which rules out make_unique.
        return std::unique_ptr<LocalCloudService>(new LocalCloudService(std::move(database), effective, *secret));
    } catch (const DatabaseError& failure) {
        *error = QString::fromUtf8(failure.what());
        return nullptr;
    }
}

// Members are built in declaration order. auth_ and documents_ hold references to *database_ and
// tokens_, which are declared before them. The server's handler captures this, while refusal is
// static and needs no instance.
LocalCloudService::LocalCloudService(std::unique_ptr<Database> database, const ServiceConfig& config, QByteArray secret)
    : database_(std::move(database)), config_(config), tokens_(std::move(secret), config.projectId),
      auth_(std::make_unique<AuthService>(*database_, tokens_, PasswordHasher(config.hashCost), config.clock)),
      documents_(*database_, tokens_, config.clock),
      server_([this](HttpRequest request, HttpResponder respond) { handle(request, respond); }, &LocalCloudService::refusal)
{
    documents_.setProfileRule(config.profileRule);
    server_.setTimeouts(config.timeouts);
    server_.setMaxConnections(config.maxConnections);
}

LocalCloudService::~LocalCloudService()
{
    // Closing the server first stops new requests from arriving while auth_ is torn down.
    server_.close();
    // Hashing in flight finishes before the database it answers into goes away.
    auth_.reset();
}

bool LocalCloudService::listen(quint16 port, QString* error)
{
    if (!server_.listen(port)) {
        *error = server_.errorString();
        return false;
    }
    // The link base uses the bound port rather than the requested one, so port 0 still gives
    // working links.
    setLinkBase(QStringLiteral("http://127.0.0.1:%1").arg(server_.port()));
    return true;
}

void LocalCloudService::handle(const HttpRequest& request, const HttpResponder& respond)
{
    // The observer sees every request before routing, including those that end in 404 or 405.
    if (requestObserver_)
        requestObserver_(request);
    try {
        route(request, respond);
    } catch (const DatabaseError& failure) {
        // A DatabaseError thrown while routing becomes a 500 answer.
        respond(internalError(failure.what()));
    }
}

void LocalCloudService::route(const HttpRequest& request, const HttpResponder& respond)
{
    const QStringList segments = pathSegments(request.path());
    bool otherMethod = false;
    // Routes are tried in table order, and the first route matching both path and method wins. A
    // path match under another method is remembered, so a wrong method gets 405 rather than 404.
    for (const Route& route : routes()) {
        const std::optional<PathMatch> match = matchPath(route.pattern, segments);
        if (!match)
            continue;
        if (request.method != route.method) {
            otherMethod = true;
            continue;
        }
        // The handler is called through its member pointer and answers through respond itself.
        return (this->*route.handle)(*match, request, respond);
    }
    respond(otherMethod ? methodNotAllowed() : notFound());
}

void LocalCloudService::accounts(const PathMatch& match, const HttpRequest& request, const HttpResponder& respond)
{
    // What the trailing placeholder took is rejoined with '/': rest "a", "b" gives "a/b".
    auth_->handleAccounts(match.rest.join(QLatin1Char('/')), request, respond);
}

void LocalCloudService::tokenRefresh(const PathMatch&, const HttpRequest& request, const HttpResponder& respond)
{
    auth_->handleTokenRefresh(request, respond);
}

void LocalCloudService::actionLink(const PathMatch&, const HttpRequest& request, const HttpResponder& respond)
{
    respond(auth_->applyActionLink(request));
}

void LocalCloudService::oobCodes(const PathMatch& match, const HttpRequest&, const HttpResponder& respond)
{
    // values[0] is the first placeholder. A project other than this service's gets 404 rather than
    // a listing.
    if (match.values[0] != config_.projectId)
        return respond(notFound());
    respond(auth_->listOobCodes());
}

void LocalCloudService::commit(const PathMatch& match, const HttpRequest& request, const HttpResponder& respond)
{
    // The first two placeholders are taken as project and database. A refusal from otherDatabase
    // answers the request and stops it there.
    if (auto refused = otherDatabase(match.values[0], match.values[1]))
        return respond(std::move(*refused));
    documents_.commit(request, respond);
}

void LocalCloudService::readDocument(const PathMatch& match, const HttpRequest& request, const HttpResponder& respond)
{
    if (auto refused = otherDatabase(match.values[0], match.values[1]))
        return respond(std::move(*refused));
    // rest holds the segments taken by the pattern's trailing placeholder.
    respond(documents_.read(match.rest, request));
}

std::optional<HttpResponse> LocalCloudService::otherDatabase(const QString& project, const QString& database) const
{
    // A foreign project is refused with 403 before the database name is checked. Any database
    // other than "(default)" gets 404.
    if (project != config_.projectId)
        return statusError(403, QStringLiteral("PERMISSION_DENIED"),
                           QStringLiteral("Permission denied on resource project %1.").arg(project));
    if (database != QLatin1String("(default)"))
        return statusError(404, QStringLiteral("NOT_FOUND"),
                           QStringLiteral("The database %1 does not exist for project %2.").arg(database, project));
    return std::nullopt;
}

LocalCloudService::RefusalShape LocalCloudService::refusalShape(const QByteArray& path)
{
    const QStringList segments = pathSegments(path);
    for (const Route& route : routes()) {
        // The first route whose path matches decides, whatever the method. Paths no route matches
        // get status-style errors.
        if (matchPath(route.pattern, segments))
            return route.refusals;
    }
    return RefusalShape::statusErrors;
}

HttpResponse LocalCloudService::refusal(const HttpRequest& head, int status, const QByteArray& reason)
{
    QString message = QString::fromLatin1(reason);
    // For 413, the message names the parser's default body limit in place of the parser's reason.
    if (status == 413)
        message =
            QStringLiteral("Request payload size exceeds the limit: %1 bytes.").arg(HttpRequestParser::Limits{}.maxBodyBytes);
    HttpResponse response;
    // Timeouts and the connection limit always use fixed codes. Other refusals follow the route's
    // shape, so a 431 on a path marked authErrors comes back in the authentication error format.
    if (status == 408)
        response = statusError(status, QStringLiteral("DEADLINE_EXCEEDED"), message);
    else if (status == 503)
        response = statusError(status, QStringLiteral("UNAVAILABLE"), message);
    else if (refusalShape(head.path()) == RefusalShape::authErrors)
        response = authBadRequest(message, status);
    else
        response = statusError(status, QStringLiteral("INVALID_ARGUMENT"), message);
    // After any refusal the connection is not reused, since a failed parser cannot go on.
    response.closeConnection = true;
    return response;
}

} // namespace cv::localcloud
