/*
 * Stores accounts, refresh-token hashes and out-of-band codes through the shared Database. Every
 * key is bound as a parameter to a cached prepared statement. Lookups return std::nullopt when no
 * row matches. Each token or code insert is followed by deletes that keep only the newest rows by
 * rowid, up to the AccountLimits counts. takeOobCode reads a code and then deletes it, so a code
 * can be taken once.
 */
#include "storage/AccountStore.h"

#include "auth/AccountLimits.h"

namespace cv::localcloud {

// The SQL must select columns in the CV_ACCOUNT_COLUMNS order, as the row is copied by position.
// email_verified is true for any non-zero value. Only the first matching row is read, and the
// statement returns to the cache when it leaves scope.
std::optional<Account> AccountStore::findOne(const char* sql, const QString& key)
{
    Database::Statement statement = database_.prepare(sql);
    statement.bind(1, key);
    if (!statement.next())
        return std::nullopt;
    Account account;
    account.uid = statement.text(0);
    account.email = statement.text(1);
    account.passwordHash = statement.blob(2);
    account.emailVerified = statement.integer(3) != 0;
    account.createdAtMs = statement.integer(4);
    account.passwordUpdatedAtMs = statement.integer(5);
    account.lastLoginAtMs = statement.integer(6);
    account.lastRefreshAtMs = statement.integer(7);
    return account;
}

// One column list for both SELECTs keeps their order in step with the indexes findOne reads.
#define CV_ACCOUNT_COLUMNS                                                                                                       \
    "uid, email, password_hash, email_verified, created_at_ms, password_updated_at_ms, "                                         \
    "last_login_at_ms, last_refresh_at_ms"

// Matching is an exact text comparison, so callers pass the address in the lower case it is stored
// in.
std::optional<Account> AccountStore::findByEmail(const QString& lowerCaseEmail)
{
    return findOne("SELECT " CV_ACCOUNT_COLUMNS " FROM accounts WHERE email = ?1", lowerCaseEmail);
}

std::optional<Account> AccountStore::findByUid(const QString& uid)
{
    return findOne("SELECT " CV_ACCOUNT_COLUMNS " FROM accounts WHERE uid = ?1", uid);
}

#undef CV_ACCOUNT_COLUMNS

// A constraint failure, such as a taken uid or email, becomes false; any other DatabaseError is
// rethrown.
bool AccountStore::insert(const Account& account)
{
    try {
        database_
            .prepare("INSERT INTO accounts (uid, email, password_hash, email_verified, created_at_ms, "
                     "password_updated_at_ms, last_login_at_ms, last_refresh_at_ms) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
            .bind(1, account.uid)
            .bind(2, account.email)
            .bind(3, account.passwordHash)
            .bind(4, qint64(account.emailVerified ? 1 : 0))
            .bind(5, account.createdAtMs)
            .bind(6, account.passwordUpdatedAtMs)
            .bind(7, account.lastLoginAtMs)
            .bind(8, account.lastRefreshAtMs)
            .run();
    } catch (const DatabaseError& error) {
        if (Database::isConstraintError(error))
            return false;
        throw;
    }
    return true;
}

// An unknown uid changes no row and raises no error; the same holds for the two updates below.
void AccountStore::recordLogin(const QString& uid, qint64 atMs)
{
    database_.prepare("UPDATE accounts SET last_login_at_ms = ?2 WHERE uid = ?1").bind(1, uid).bind(2, atMs).run();
}

void AccountStore::recordRefresh(const QString& uid, qint64 atMs)
{
    database_.prepare("UPDATE accounts SET last_refresh_at_ms = ?2 WHERE uid = ?1").bind(1, uid).bind(2, atMs).run();
}

void AccountStore::markEmailVerified(const QString& uid)
{
    database_.prepare("UPDATE accounts SET email_verified = 1 WHERE uid = ?1").bind(1, uid).run();
}

// Inserts the token, then deletes this account's rows outside its newest
// kMaxRefreshTokensPerAccount by rowid. If the limit were 5, a sixth token would remove the
// oldest. A repeated hash fails the primary key and throws before the trim runs.
void AccountStore::addRefreshToken(const QByteArray& tokenHash, const RefreshGrant& grant, qint64 atMs)
{
    database_.prepare("INSERT INTO refresh_tokens (token_hash, uid, auth_time_s, created_at_ms) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, tokenHash)
        .bind(2, grant.uid)
        .bind(3, grant.authTimeS)
        .bind(4, atMs)
        .run();
    // ?1 appears in both the outer and inner query, so the trim only ever touches this uid's rows.
    database_
        .prepare("DELETE FROM refresh_tokens WHERE uid = ?1 AND rowid NOT IN "
                 "(SELECT rowid FROM refresh_tokens WHERE uid = ?1 ORDER BY rowid DESC LIMIT ?2)")
        .bind(1, grant.uid)
        .bind(2, qint64(limits::kMaxRefreshTokensPerAccount))
        .run();
}

std::optional<RefreshGrant> AccountStore::findRefreshToken(const QByteArray& tokenHash)
{
    Database::Statement statement = database_.prepare("SELECT uid, auth_time_s FROM refresh_tokens WHERE token_hash = ?1");
    statement.bind(1, tokenHash);
    if (!statement.next())
        return std::nullopt;
    return RefreshGrant{statement.text(0), statement.integer(1)};
}

// Two trims follow the insert. The first keeps this account's newest kMaxOobCodesPerAccount rows;
// the second keeps the newest kMaxOobCodes across all accounts. Each keeps the highest rowids, so
// the code just added survives whenever both limits are at least one.
void AccountStore::addOobCode(const OobCode& code, qint64 atMs)
{
    database_
        .prepare("INSERT INTO oob_codes (code, uid, email, request_type, link, created_at_ms) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(1, code.code)
        .bind(2, code.uid)
        .bind(3, code.email)
        .bind(4, code.requestType)
        .bind(5, code.link)
        .bind(6, atMs)
        .run();
    database_
        .prepare("DELETE FROM oob_codes WHERE uid = ?1 AND rowid NOT IN "
                 "(SELECT rowid FROM oob_codes WHERE uid = ?1 ORDER BY rowid DESC LIMIT ?2)")
        .bind(1, code.uid)
        .bind(2, qint64(limits::kMaxOobCodesPerAccount))
        .run();
    database_.prepare("DELETE FROM oob_codes WHERE rowid NOT IN (SELECT rowid FROM oob_codes ORDER BY rowid DESC LIMIT ?1)")
        .bind(1, qint64(limits::kMaxOobCodes))
        .run();
}

// The select runs in its own scope, so its statement is finished before the delete. A missing code
// returns nullopt without deleting anything.
std::optional<OobCode> AccountStore::takeOobCode(const QString& code)
{
    std::optional<OobCode> found;
    {
        Database::Statement statement =
            database_.prepare("SELECT code, uid, email, request_type, link FROM oob_codes WHERE code = ?1");
        statement.bind(1, code);
        if (!statement.next())
            return std::nullopt;
        found = OobCode{statement.text(0), statement.text(1), statement.text(2), statement.text(3), statement.text(4)};
    }
    database_.prepare("DELETE FROM oob_codes WHERE code = ?1").bind(1, code).run();
    return found;
}

// Every stored code, oldest first by rowid.
QList<OobCode> AccountStore::oobCodes()
{
    QList<OobCode> codes;
    Database::Statement statement =
        database_.prepare("SELECT code, uid, email, request_type, link FROM oob_codes ORDER BY rowid");
    while (statement.next())
        codes.append({statement.text(0), statement.text(1), statement.text(2), statement.text(3), statement.text(4)});
    return codes;
}

} // namespace cv::localcloud
