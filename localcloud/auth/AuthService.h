// The authentication paths: Identity Toolkit's accounts:signUp, :signInWithPassword,
// :lookup and :sendOobCode, Secure Token's token refresh, and the emulator-style
// out-of-band code list and action link.
#pragma once

#include "auth/AttemptLimiter.h"
#include "auth/HashingQueue.h"
#include "auth/IdTokens.h"
#include "auth/PasswordHasher.h"
#include "http/HttpRequest.h"
#include "http/HttpServer.h"
#include "storage/AccountStore.h"

#include <QObject>

#include <functional>
#include <variant>

namespace cv::localcloud {

class AuthService : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<qint64()>; // microseconds since the epoch
    using LinkSink = std::function<void(const QString& email, const QString& link)>;

    AuthService(Database& database, const IdTokens& tokens, PasswordHasher hasher, Clock clock, QObject* parent = nullptr);
    // Waits for password hashing still running.
    ~AuthService() override;

    // "http://127.0.0.1:<port>": where verification links point.
    void setLinkBase(const QString& base) { linkBase_ = base; }
    void setLinkSink(LinkSink sink) { linkSink_ = std::move(sink); }

    // `verb` is what follows "accounts:" in the path.
    void handleAccounts(const QString& verb, const HttpRequest& request, const HttpResponder& respond);
    void handleTokenRefresh(const HttpRequest& request, const HttpResponder& respond);
    HttpResponse listOobCodes();
    HttpResponse applyActionLink(const HttpRequest& request);

private:
    struct Session {
        QByteArray idToken;
        QByteArray refreshToken;
    };

    void signUp(const QCborMap& body, const HttpResponder& respond);
    void signInWithPassword(const QCborMap& body, const QString& client, const HttpResponder& respond);
    HttpResponse lookup(const QCborMap& body);
    HttpResponse sendOobCode(const QCborMap& body, const QString& apiKey);

    // The account an ID token stands for, or the error to answer.
    std::variant<Account, HttpResponse> accountForToken(const QCborValue& idToken);
    Session startSession(const Account& account, qint64 authTimeS);
    QByteArray mintFor(const Account& account, qint64 authTimeS) const;
    qint64 nowMs() const { return clock_() / 1000; }
    qint64 nowS() const { return clock_() / 1000000; }

    Database& database_;
    AccountStore accounts_;
    const IdTokens& tokens_;
    PasswordHasher hasher_;
    Clock clock_;
    QString linkBase_;
    LinkSink linkSink_;
    HashingQueue hashing_;
    AttemptLimiter accountAttempts_;
    AttemptLimiter clientAttempts_;
};

} // namespace cv::localcloud
