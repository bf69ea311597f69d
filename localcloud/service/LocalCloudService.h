// The whole local cloud: one database, the authentication and document paths behind one
// HTTP server on 127.0.0.1, routed as the hosted hosts would be.
#pragma once

#include "auth/AuthService.h"
#include "auth/IdTokens.h"
#include "auth/PasswordHasher.h"
#include "documents/DocumentService.h"
#include "http/HttpServer.h"
#include "http/PathPattern.h"
#include "storage/Database.h"

#include <QByteArrayView>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace cv::localcloud {

struct ServiceConfig {
    QString databasePath = QStringLiteral(":memory:");
    QString projectId = QStringLiteral("demo-corvalind");
    PasswordHasher::Cost hashCost = PasswordHasher::Cost::interactive;
    // Whether writes must keep to the profile's keys and types, as the deployed rules check.
    bool profileRule = true;
    // Microseconds since the epoch; empty means the system clock.
    std::function<qint64()> clock;
    HttpServer::Timeouts timeouts;
    int maxConnections = 1000;
};

class LocalCloudService : public QObject {
    Q_OBJECT
public:
    static std::unique_ptr<LocalCloudService> create(const ServiceConfig& config, QString* error);
    ~LocalCloudService() override;

    bool listen(quint16 port, QString* error);
    quint16 port() const { return server_.port(); }
    void close() { server_.close(); }
    // Called for every verification link made; the link is meant to be shown.
    void setLinkSink(AuthService::LinkSink sink) { auth_->setLinkSink(std::move(sink)); }
    // "http://127.0.0.1:<port>": set by listen(), settable for tests that call handle().
    void setLinkBase(const QString& base) { auth_->setLinkBase(base); }

    // Sees every request before it is answered (method and path only are meant to be logged).
    void setRequestObserver(std::function<void(const HttpRequest&)> observer) { requestObserver_ = std::move(observer); }

    // Answers one request, now or later, exactly once.
    void handle(const HttpRequest& request, const HttpResponder& respond);
    // The answer to a request the HTTP layer refused, in the shape of the path's service.
    static HttpResponse refusal(const HttpRequest& head, int status, const QByteArray& reason);

private:
    using RouteHandler = void (LocalCloudService::*)(const PathMatch&, const HttpRequest&, const HttpResponder&);
    // How the HTTP layer's refusals of requests to a route are answered.
    enum class RefusalShape { authErrors, statusErrors };
    struct Route {
        QByteArrayView method;
        QByteArrayView pattern;
        RouteHandler handle;
        RefusalShape refusals;
    };
    // Every path the service answers (ServiceRoutes.cpp).
    static std::span<const Route> routes();
    static RefusalShape refusalShape(const QByteArray& path);

    LocalCloudService(std::unique_ptr<Database> database, const ServiceConfig& config, QByteArray secret);
    void route(const HttpRequest& request, const HttpResponder& respond);

    void accounts(const PathMatch& match, const HttpRequest& request, const HttpResponder& respond);
    void tokenRefresh(const PathMatch& match, const HttpRequest& request, const HttpResponder& respond);
    void actionLink(const PathMatch& match, const HttpRequest& request, const HttpResponder& respond);
    void oobCodes(const PathMatch& match, const HttpRequest& request, const HttpResponder& respond);
    void commit(const PathMatch& match, const HttpRequest& request, const HttpResponder& respond);
    void readDocument(const PathMatch& match, const HttpRequest& request, const HttpResponder& respond);
    // The refusal for a project or database other than this service's, if it is one.
    std::optional<HttpResponse> otherDatabase(const QString& project, const QString& database) const;

    std::unique_ptr<Database> database_;
    ServiceConfig config_;
    IdTokens tokens_;
    std::unique_ptr<AuthService> auth_;
    DocumentService documents_;
    HttpServer server_;
    std::function<void(const HttpRequest&)> requestObserver_;
};

} // namespace cv::localcloud
