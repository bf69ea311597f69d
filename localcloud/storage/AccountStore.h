// Accounts, their refresh tokens (kept only as hashes) and out-of-band codes.
#pragma once

#include "storage/Database.h"

#include <QList>
#include <QString>

#include <optional>

namespace cv::localcloud {

struct Account {
    QString uid;
    QString email;           // lower case
    QByteArray passwordHash; // Argon2id string
    bool emailVerified = false;
    qint64 createdAtMs = 0;
    qint64 passwordUpdatedAtMs = 0;
    qint64 lastLoginAtMs = 0;
    qint64 lastRefreshAtMs = 0;
};

struct RefreshGrant {
    QString uid;
    qint64 authTimeS = 0;
};

struct OobCode {
    QString code;
    QString uid;
    QString email;
    QString requestType;
    QString link;
};

class AccountStore {
public:
    explicit AccountStore(Database& database) : database_(database) {}

    std::optional<Account> findByEmail(const QString& lowerCaseEmail);
    std::optional<Account> findByUid(const QString& uid);
    // False when the e-mail or the uid is taken.
    bool insert(const Account& account);
    void recordLogin(const QString& uid, qint64 atMs);
    void recordRefresh(const QString& uid, qint64 atMs);
    void markEmailVerified(const QString& uid);

    // Keeps the account's newest tokens only (AccountLimits). Run it in a transaction.
    void addRefreshToken(const QByteArray& tokenHash, const RefreshGrant& grant, qint64 atMs);
    std::optional<RefreshGrant> findRefreshToken(const QByteArray& tokenHash);

    // Keeps the newest codes only, per account and in all (AccountLimits). Run it in a
    // transaction.
    void addOobCode(const OobCode& code, qint64 atMs);
    // Removes the code and returns it; a code applies once. Run it in a transaction with
    // whatever the code does.
    std::optional<OobCode> takeOobCode(const QString& code);
    QList<OobCode> oobCodes();

private:
    std::optional<Account> findOne(const char* sql, const QString& key);

    Database& database_;
};

} // namespace cv::localcloud
