/*
 * Serves the accounts:<verb> methods (signUp, signInWithPassword, lookup, sendOobCode), token
 * refresh, the code listing and the email verification link. Password hashing and checking are
 * handed to hashing_ with a callback for the result; submit() returns false when it will not take
 * the job. That callback writes the account or login and the new session in one database
 * transaction, then answers. Password sign-ins pass through two AttemptLimiters, one per client
 * address and one per uid, and every path releases both. A session is an ID token from tokens_
 * plus a random refresh token, and only the refresh token's SHA-256 digest is stored.
 */
#include "auth/AuthService.h"

#include "auth/AccountLimits.h"
#include "auth/EmailAddress.h"
#include "auth/RandomTokens.h"
#include "auth/VerificationPage.h"
#include "service/RequestBody.h"
#include "service/ServiceErrors.h"

#include <corvalind/cloud/common/DocumentValues.h>
#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QUrl>
#include <QUrlQuery>

namespace cv::localcloud {

namespace {

// Bytes of randomness given to randomToken for refresh tokens and for verification codes.
constexpr int kRefreshTokenBytes = 32;
constexpr int kOobCodeBytes = 24;
// Counted in code points through toUcs4 in signUp. Six emoji therefore pass even though their
// UTF-16 length is twelve.
constexpr int kMinimumPasswordLength = 6;
// The only request type sendOobCode issues and applyActionLink accepts, and it is stored on each
// code.
const QString kVerifyEmail = QStringLiteral("VERIFY_EMAIL");
// Given when hashing_ will not queue another job, for sign-up and sign-in alike.
const QString kHashingBusy =
    QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER : Too many sign-ins and sign-ups are waiting to be checked. Try again later.");
const QString kAccountLocked =
    QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER : Access to this account has been temporarily disabled due to many failed login "
                   "attempts. You can immediately restore it by resetting your password or you can try again later.");
const QString kClientBlocked = QStringLiteral(
    "TOO_MANY_ATTEMPTS_TRY_LATER : We have blocked all requests from this device due to unusual activity. Try again later.");

HttpResponse ok(const QCborMap& body)
{
    return HttpResponse::json(200, cloud::json::serialize(body));
}

// The store holds only this digest. A refresh therefore hashes the token the client presents in
// the same way to find its grant.
QByteArray hashRefreshToken(QByteArrayView token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256);
}

QString queryValue(const QByteArray& query, const QString& name)
{
    // Form-style queries encode a space as '+', which QUrlQuery does not decode, so it is replaced
    // first. A literal plus arrives as %2B and survives: "a+b%2B" reads as "a b+".
    QByteArray spaced = query;
    spaced.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(spaced)).queryItemValue(name, QUrl::FullyDecoded);
}

QString text(const QCborMap& body, const char* name)
{
    // A missing or non-string field comes back empty, which the callers read as absent.
    return body.value(QLatin1String(name)).toString();
}

// What both sign-up and sign-in check first, in this order; empty when both are usable.
QString credentialsProblem(const QString& email, const QString& password)
{
    if (email.isEmpty())
        return QStringLiteral("MISSING_EMAIL");
    if (!isValidEmail(email))
        return QStringLiteral("INVALID_EMAIL");
    if (password.isEmpty())
        return QStringLiteral("MISSING_PASSWORD");
    return {};
}

} // namespace

// accounts_ works on the same database_ that the handlers open transactions on. The two limiters
// keep separate budgets and a shared cap on remembered keys.
AuthService::AuthService(Database& database, const IdTokens& tokens, PasswordHasher hasher, Clock clock, QObject* parent)
    : QObject(parent), database_(database), accounts_(database), tokens_(tokens), hasher_(hasher), clock_(std::move(clock)),
      hashing_(limits::kHashingThreads, limits::kMaxHashingWaiting),
      accountAttempts_(limits::kAccountFailureBurst, limits::kAccountFailureRefillUs, limits::kMaxLimitedKeys),
      clientAttempts_(limits::kClientFailureBurst, limits::kClientFailureRefillUs, limits::kMaxLimitedKeys)
{
}

AuthService::~AuthService() = default;

// The body must parse as a JSON object before the verb is looked at. A malformed body on an
// unknown verb is therefore answered by authBadRequest, not 404.
void AuthService::handleAccounts(const QString& verb, const HttpRequest& request, const HttpResponder& respond)
{
    QString error;
    const auto body = parseJsonObject(request.body, &error);
    if (!body) {
        respond(authBadRequest(error));
        return;
    }
    const KnownField client{QLatin1String("clientType"), JsonType::string};
    const KnownField captcha{QLatin1String("captchaResponse"), JsonType::string};
    const KnownField recaptcha{QLatin1String("recaptchaVersion"), JsonType::string};
    const KnownField email{QLatin1String("email"), JsonType::string};
    const KnownField password{QLatin1String("password"), JsonType::string};
    const KnownField idToken{QLatin1String("idToken"), JsonType::string};
    const KnownField secure{QLatin1String("returnSecureToken"), JsonType::boolean};

    if (verb == QLatin1String("signUp")) {
        error = checkFields(*body, {email, password, secure, client, captcha, recaptcha});
        if (error.isEmpty())
            return signUp(*body, respond);
    } else if (verb == QLatin1String("signInWithPassword")) {
        error = checkFields(*body, {email, password, secure, client, captcha, recaptcha});
        if (error.isEmpty())
            return signInWithPassword(*body, request.peerAddress, respond);
    } else if (verb == QLatin1String("lookup")) {
        error = checkFields(*body, {idToken});
        if (error.isEmpty())
            return respond(lookup(*body));
    } else if (verb == QLatin1String("sendOobCode")) {
        error = checkFields(*body, {{QLatin1String("requestType"), JsonType::string},
                                    idToken,
                                    email,
                                    {QLatin1String("continueUrl"), JsonType::string},
                                    {QLatin1String("canHandleCodeInApp"), JsonType::boolean},
                                    client,
                                    captcha,
                                    recaptcha});
        if (error.isEmpty())
            return respond(sendOobCode(*body, queryValue(request.query(), QStringLiteral("key"))));
    } else {
        return respond(statusError(404, QStringLiteral("NOT_FOUND"),
                                   QStringLiteral("The local service has no method accounts:%1.").arg(verb)));
    }
    // Reached only when a known verb's fields failed checkFields.
    respond(authBadRequest(error));
}

// Cheap checks run first: the fields, the password length, then an existing email. Only then is
// hashing queued, and the account is written once the hash is back. Each path ends in one respond
// call, made here or in the callback.
void AuthService::signUp(const QCborMap& body, const HttpResponder& respond)
{
    const QString email = text(body, "email");
    const QString password = text(body, "password");
    if (const QString problem = credentialsProblem(email, password); !problem.isEmpty())
        return respond(authError(problem));
    if (password.toUcs4().size() < kMinimumPasswordLength)
        return respond(authError(QStringLiteral("WEAK_PASSWORD : Password should be at least 6 characters")));
    // The early lookup and the later insert both use this normalized address.
    const QString lowerEmail = normalizedEmail(email);
    if (accounts_.findByEmail(lowerEmail))
        return respond(authError(QStringLiteral("EMAIL_EXISTS")));

    const QByteArray passwordBytes = password.toUtf8();
    // The hashing job captures its own copies of the hasher and the password bytes, so it reads
    // nothing from the service.
    const PasswordHasher hasher = hasher_;
    const bool queued =
        hashing_.submit([hasher, passwordBytes] { return hasher.hash(passwordBytes); },
                        [this, lowerEmail, respond](const QByteArray& hash) {
                            try {
                                // An empty hash is taken as a failed hash.
                                if (hash.isEmpty())
                                    return respond(internalError("password hashing failed"));
                                Account account;
                                account.uid = randomUid();
                                account.email = lowerEmail;
                                account.passwordHash = hash;
                                // All four timestamps start out equal to the creation time.
                                account.createdAtMs = account.passwordUpdatedAtMs = account.lastLoginAtMs =
                                    account.lastRefreshAtMs = nowMs();
                                // A sign-up for the same address may have finished while this one hashed.
                                Database::Transaction transaction(database_);
                                // The earlier findByEmail ran before hashing, so this insert is
                                // where a duplicate finally shows. The function returns here
                                // without commit().
                                if (!accounts_.insert(account))
                                    return respond(authError(QStringLiteral("EMAIL_EXISTS")));
                                // The account row and its first refresh token are committed
                                // together. A DatabaseError from either skips commit() and is
                                // answered as an internal error.
                                const Session session = startSession(account, nowS());
                                transaction.commit();
                                QCborMap answer;
                                answer.insert(QStringLiteral("kind"), QStringLiteral("identitytoolkit#SignupNewUserResponse"));
                                answer.insert(QStringLiteral("idToken"), QString::fromLatin1(session.idToken));
                                answer.insert(QStringLiteral("email"), account.email);
                                answer.insert(QStringLiteral("refreshToken"), QString::fromLatin1(session.refreshToken));
                                answer.insert(QStringLiteral("expiresIn"), QString::number(IdTokens::kLifetimeS));
                                answer.insert(QStringLiteral("localId"), account.uid);
                                respond(ok(answer));
                            } catch (const DatabaseError& failure) {
                                respond(internalError(failure.what()));
                            }
                        });
    // Nothing has been written when the job is refused, so this refusal is the only answer.
    if (!queued)
        respond(authError(kHashingBusy));
}

void AuthService::signInWithPassword(const QCborMap& body, const QString& client, const HttpResponder& respond)
{
    const QString email = text(body, "email");
    const QString password = text(body, "password");
    if (const QString problem = credentialsProblem(email, password); !problem.isEmpty())
        return respond(authError(problem));
    // An unknown address is answered before either limiter is touched, so EMAIL_NOT_FOUND costs no
    // attempt.
    const auto account = accounts_.findByEmail(normalizedEmail(email));
    if (!account)
        return respond(authError(QStringLiteral("EMAIL_NOT_FOUND")));

    // Guessing is limited per client and per account; a check under way counts until known.
    const QString uid = account->uid;
    // The client is checked before the account. If the account then refuses, the client's slot is
    // released as not failed, so a locked account counts nothing against the address.
    if (!clientAttempts_.begin(client, clock_()))
        return respond(authError(kClientBlocked));
    if (!accountAttempts_.begin(uid, clock_())) {
        clientAttempts_.finished(client, false, clock_());
        return respond(authError(kAccountLocked));
    }
    // The job gets copies of the stored hash and the password and needs nothing from the service.
    const QByteArray storedHash = account->passwordHash;
    const QByteArray passwordBytes = password.toUtf8();
    const bool queued =
        hashing_.submit([storedHash, passwordBytes] { return PasswordHasher::verify(storedHash, passwordBytes); },
                        [this, uid, client, respond](bool matches) {
                            // Both slots close first, with a mismatch counted as a failure on
                            // each. The limiters therefore hear the outcome even if the database
                            // throws below.
                            clientAttempts_.finished(client, !matches, clock_());
                            accountAttempts_.finished(uid, !matches, clock_());
                            try {
                                if (!matches)
                                    return respond(authError(QStringLiteral("INVALID_PASSWORD")));
                                // The account is read again, since it may have changed or gone
                                // while the hash was checked.
                                const auto current = accounts_.findByUid(uid);
                                if (!current)
                                    return respond(authError(QStringLiteral("EMAIL_NOT_FOUND")));
                                Database::Transaction transaction(database_);
                                // The login time and the new refresh token are committed together.
                                accounts_.recordLogin(uid, nowMs());
                                const Session session = startSession(*current, nowS());
                                transaction.commit();
                                QCborMap answer;
                                answer.insert(QStringLiteral("kind"), QStringLiteral("identitytoolkit#VerifyPasswordResponse"));
                                answer.insert(QStringLiteral("localId"), current->uid);
                                answer.insert(QStringLiteral("email"), current->email);
                                answer.insert(QStringLiteral("displayName"), QString());
                                answer.insert(QStringLiteral("idToken"), QString::fromLatin1(session.idToken));
                                answer.insert(QStringLiteral("registered"), true);
                                answer.insert(QStringLiteral("refreshToken"), QString::fromLatin1(session.refreshToken));
                                answer.insert(QStringLiteral("expiresIn"), QString::number(IdTokens::kLifetimeS));
                                respond(ok(answer));
                            } catch (const DatabaseError& failure) {
                                respond(internalError(failure.what()));
                            }
                        });
    // Being turned away by load releases both slots without a failure, so it costs no attempt.
    if (!queued) {
        clientAttempts_.finished(client, false, clock_());
        accountAttempts_.finished(uid, false, clock_());
        respond(authError(kHashingBusy));
    }
}

// Yields either the account or the refusal to send. An expired token is told apart from every
// other failed verification. A valid token whose account is gone gives USER_NOT_FOUND.
std::variant<Account, HttpResponse> AuthService::accountForToken(const QCborValue& idToken)
{
    if (!idToken.isString() || idToken.toString().isEmpty())
        return authError(QStringLiteral("INVALID_ID_TOKEN"));
    // Starts as invalid so that a failure which leaves problem unset still maps to
    // INVALID_ID_TOKEN.
    IdTokenProblem problem = IdTokenProblem::invalid;
    const auto claims = tokens_.verify(idToken.toString().toUtf8(), nowS(), &problem);
    if (!claims)
        return authError(problem == IdTokenProblem::expired ? QStringLiteral("TOKEN_EXPIRED")
                                                            : QStringLiteral("INVALID_ID_TOKEN"));
    auto account = accounts_.findByUid(claims->uid);
    if (!account)
        return authError(QStringLiteral("USER_NOT_FOUND"));
    return *account;
}

HttpResponse AuthService::lookup(const QCborMap& body)
{
    auto found = accountForToken(body.value(QStringLiteral("idToken")));
    if (auto* refusal = std::get_if<HttpResponse>(&found))
        return *refusal;
    const Account& account = std::get<Account>(found);

    // The password provider's federatedId, email and rawId all carry the account's email.
    QCborMap provider;
    provider.insert(QStringLiteral("providerId"), QStringLiteral("password"));
    provider.insert(QStringLiteral("federatedId"), account.email);
    provider.insert(QStringLiteral("email"), account.email);
    provider.insert(QStringLiteral("rawId"), account.email);

    QCborMap user;
    user.insert(QStringLiteral("localId"), account.uid);
    user.insert(QStringLiteral("email"), account.email);
    user.insert(QStringLiteral("emailVerified"), account.emailVerified);
    user.insert(QStringLiteral("providerUserInfo"), QCborArray{provider});
    // passwordUpdatedAt goes out as a number, while the other times are strings. createdAtMs 5123
    // gives validSince "5" in seconds and createdAt "5123" in milliseconds. lastRefreshAt is a
    // formatted UTC timestamp.
    user.insert(QStringLiteral("passwordUpdatedAt"), account.passwordUpdatedAtMs);
    user.insert(QStringLiteral("validSince"), QString::number(account.createdAtMs / 1000));
    user.insert(QStringLiteral("lastLoginAt"), QString::number(account.lastLoginAtMs));
    user.insert(QStringLiteral("createdAt"), QString::number(account.createdAtMs));
    user.insert(QStringLiteral("lastRefreshAt"),
                cloud::values::formatTimestamp(QDateTime::fromMSecsSinceEpoch(account.lastRefreshAtMs, Qt::UTC)));

    QCborMap answer;
    answer.insert(QStringLiteral("kind"), QStringLiteral("identitytoolkit#GetAccountInfoResponse"));
    answer.insert(QStringLiteral("users"), QCborArray{user});
    return ok(answer);
}

// The request type is checked before the token. Other known types get OPERATION_NOT_ALLOWED,
// unknown ones get INVALID_REQ_TYPE with the value, even when the token is bad too.
HttpResponse AuthService::sendOobCode(const QCborMap& body, const QString& apiKey)
{
    const QCborValue requestType = body.value(QStringLiteral("requestType"));
    if (!requestType.isString() || requestType.toString().isEmpty())
        return authError(QStringLiteral("MISSING_REQ_TYPE"));
    if (requestType.toString() != kVerifyEmail) {
        static const QStringList known{QStringLiteral("PASSWORD_RESET"), QStringLiteral("EMAIL_SIGNIN"),
                                       QStringLiteral("VERIFY_AND_CHANGE_EMAIL")};
        if (known.contains(requestType.toString()))
            return authError(QStringLiteral("OPERATION_NOT_ALLOWED : the local service sends only VERIFY_EMAIL codes"));
        return authError(QStringLiteral("INVALID_REQ_TYPE : ") + requestType.toString());
    }
    auto found = accountForToken(body.value(QStringLiteral("idToken")));
    if (auto* refusal = std::get_if<HttpResponse>(&found))
        return *refusal;
    const Account& account = std::get<Account>(found);

    OobCode code;
    code.code = QString::fromLatin1(randomToken(kOobCodeBytes));
    code.uid = account.uid;
    code.email = account.email;
    code.requestType = kVerifyEmail;
    // linkBase_ is prefixed as set. The API key is percent-encoded because it is the caller's
    // text.
    code.link = linkBase_ + QStringLiteral("/emulator/action?mode=verifyEmail&oobCode=") + code.code + QStringLiteral("&apiKey=")
                + QString::fromLatin1(QUrl::toPercentEncoding(apiKey));
    {
        Database::Transaction transaction(database_);
        // The code is committed before linkSink_ hears of it, so a reported link can already be
        // applied.
        accounts_.addOobCode(code, nowMs());
        transaction.commit();
    }
    // linkSink_ is optional. Without it the code can still be read through listOobCodes.
    if (linkSink_)
        linkSink_(code.email, code.link);

    QCborMap answer;
    answer.insert(QStringLiteral("kind"), QStringLiteral("identitytoolkit#GetOobConfirmationCodeResponse"));
    answer.insert(QStringLiteral("email"), account.email);
    return ok(answer);
}

// A JSON body is used when content-type starts with application/json, compared in lower case; any
// other body is parsed as a form. The grant type is then checked before the token.
void AuthService::handleTokenRefresh(const HttpRequest& request, const HttpResponder& respond)
{
    QString grantType;
    QString refreshToken;
    if (request.header("content-type").toLower().startsWith("application/json")) {
        QString error;
        const auto body = parseJsonObject(request.body, &error);
        if (body) {
            error = checkFields(
                *body, {{QLatin1String("grant_type"), JsonType::string}, {QLatin1String("refresh_token"), JsonType::string}});
        }
        if (!error.isEmpty())
            return respond(tokenError(error));
        grantType = text(*body, "grant_type");
        refreshToken = text(*body, "refresh_token");
    } else {
        const auto form = parseForm(request.body);
        grantType = form.value(QStringLiteral("grant_type"));
        refreshToken = form.value(QStringLiteral("refresh_token"));
    }
    if (grantType.isEmpty())
        return respond(tokenError(QStringLiteral("MISSING_GRANT_TYPE")));
    if (grantType != QLatin1String("refresh_token"))
        return respond(tokenError(QStringLiteral("INVALID_GRANT_TYPE")));
    if (refreshToken.isEmpty())
        return respond(tokenError(QStringLiteral("MISSING_REFRESH_TOKEN")));

    // Found by the digest of the presented token, as stored by startSession.
    const auto grant = accounts_.findRefreshToken(hashRefreshToken(refreshToken.toUtf8()));
    if (!grant)
        return respond(tokenError(QStringLiteral("INVALID_REFRESH_TOKEN")));
    const auto account = accounts_.findByUid(grant->uid);
    if (!account)
        return respond(tokenError(QStringLiteral("USER_NOT_FOUND")));
    accounts_.recordRefresh(account->uid, nowMs());

    // Only a new ID token is minted. It keeps the grant's original auth time, and the same refresh
    // token goes back unchanged.
    const QString idToken = QString::fromLatin1(mintFor(*account, grant->authTimeS));
    QCborMap answer;
    answer.insert(QStringLiteral("access_token"), idToken);
    answer.insert(QStringLiteral("expires_in"), QString::number(IdTokens::kLifetimeS));
    answer.insert(QStringLiteral("token_type"), QStringLiteral("Bearer"));
    answer.insert(QStringLiteral("refresh_token"), refreshToken);
    answer.insert(QStringLiteral("id_token"), idToken);
    answer.insert(QStringLiteral("user_id"), account->uid);
    answer.insert(QStringLiteral("project_id"), tokens_.projectId());
    respond(ok(answer));
}

// Lists each stored code with its address, link and type, so codes can be read without a link
// sink.
HttpResponse AuthService::listOobCodes()
{
    QCborArray list;
    for (const OobCode& code : accounts_.oobCodes()) {
        QCborMap item;
        item.insert(QStringLiteral("email"), code.email);
        item.insert(QStringLiteral("oobCode"), code.code);
        item.insert(QStringLiteral("oobLink"), code.link);
        item.insert(QStringLiteral("requestType"), code.requestType);
        list.append(item);
    }
    QCborMap answer;
    answer.insert(QStringLiteral("oobCodes"), list);
    return ok(answer);
}

// Answers HTML pages, not JSON. A wrong mode, a missing or unknown code, or a code of another type
// gets the failure page with status 400.
HttpResponse AuthService::applyActionLink(const HttpRequest& request)
{
    const QByteArray query = request.query();
    if (queryValue(query, QStringLiteral("mode")) != QLatin1String("verifyEmail"))
        return HttpResponse::html(400, verificationFailedPage());
    const QString codeText = queryValue(query, QStringLiteral("oobCode"));
    if (codeText.isEmpty())
        return HttpResponse::html(400, verificationFailedPage());

    Database::Transaction transaction(database_);
    // Taking the code and marking the address verified are committed together. A code of another
    // type returns before commit().
    const auto code = accounts_.takeOobCode(codeText);
    if (!code || code->requestType != kVerifyEmail)
        return HttpResponse::html(400, verificationFailedPage());
    accounts_.markEmailVerified(code->uid);
    transaction.commit();
    return HttpResponse::html(200, verificationSucceededPage(code->email));
}

// Returns the raw ID and refresh tokens and stores only the refresh token's digest with the uid
// and auth time. Both callers here run it inside their own transaction.
AuthService::Session AuthService::startSession(const Account& account, qint64 authTimeS)
{
    Session session;
    session.idToken = mintFor(account, authTimeS);
    session.refreshToken = randomToken(kRefreshTokenBytes);
    accounts_.addRefreshToken(hashRefreshToken(session.refreshToken), RefreshGrant{account.uid, authTimeS}, nowMs());
    return session;
}

QByteArray AuthService::mintFor(const Account& account, qint64 authTimeS) const
{
    // The token carries the account's current email and verification flag, the given authTimeS and
    // nowS() as its issue time.
    return tokens_.mint(account.uid, account.email, account.emailVerified, authTimeS, nowS());
}

} // namespace cv::localcloud
