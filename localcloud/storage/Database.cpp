#include "storage/Database.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace cv::localcloud {

namespace {

constexpr const char* kConstraintMarker = "[constraint] ";

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta (
    key TEXT PRIMARY KEY,
    value BLOB NOT NULL
);
CREATE TABLE IF NOT EXISTS accounts (
    uid TEXT PRIMARY KEY,
    email TEXT NOT NULL UNIQUE,
    password_hash BLOB NOT NULL,
    email_verified INTEGER NOT NULL DEFAULT 0,
    created_at_ms INTEGER NOT NULL,
    password_updated_at_ms INTEGER NOT NULL,
    last_login_at_ms INTEGER NOT NULL,
    last_refresh_at_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS refresh_tokens (
    token_hash BLOB PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,
    auth_time_s INTEGER NOT NULL,
    created_at_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS oob_codes (
    code TEXT PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,
    email TEXT NOT NULL,
    request_type TEXT NOT NULL,
    link TEXT NOT NULL,
    created_at_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS refresh_tokens_by_uid ON refresh_tokens (uid);
CREATE INDEX IF NOT EXISTS oob_codes_by_uid ON oob_codes (uid);
CREATE TABLE IF NOT EXISTS documents (
    path TEXT PRIMARY KEY,
    fields BLOB NOT NULL,
    create_time_us INTEGER NOT NULL,
    update_time_us INTEGER NOT NULL
);
)sql";

} // namespace

std::unique_ptr<Database> Database::open(const QString& path, QString* error)
{
    if (path != QLatin1String(":memory:")) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("cannot create the folder %1").arg(folder);
            return nullptr;
        }
    }
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close(handle);
        return nullptr;
    }
    std::unique_ptr<Database> database(new Database(handle));
    try {
        sqlite3_busy_timeout(handle, 5000);
        database->execute("PRAGMA journal_mode=WAL");
        database->execute("PRAGMA synchronous=FULL");
        database->execute("PRAGMA foreign_keys=ON");
        database->createSchema();
    } catch (const DatabaseError& failure) {
        if (error)
            *error = QStringLiteral("cannot prepare %1: %2").arg(path, QString::fromUtf8(failure.what()));
        return nullptr;
    }
    return database;
}

Database::Database(sqlite3* handle) : m_handle(handle) {}

Database::~Database()
{
    sqlite3_close(m_handle);
}

void Database::raise(const char* what) const
{
    const int code = sqlite3_extended_errcode(m_handle);
    std::string message = std::string(what) + ": " + sqlite3_errmsg(m_handle);
    if ((code & 0xFF) == SQLITE_CONSTRAINT)
        message = kConstraintMarker + message;
    throw DatabaseError(message);
}

bool Database::isConstraintError(const DatabaseError& error)
{
    return std::string_view(error.what()).starts_with(kConstraintMarker);
}

void Database::createSchema()
{
    Transaction transaction(*this);
    execute(kSchema);
    transaction.commit();
}

void Database::execute(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_handle, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        sqlite3_free(message);
        raise("execute");
    }
}

Database::Statement Database::prepare(const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_handle, sql, -1, &statement, nullptr) != SQLITE_OK)
        raise("prepare");
    return Statement(*this, statement);
}

int Database::changes() const
{
    return sqlite3_changes(m_handle);
}

std::optional<QByteArray> Database::metaValue(const QString& key)
{
    Statement statement = prepare("SELECT value FROM meta WHERE key = ?1");
    statement.bind(1, key);
    if (!statement.next())
        return std::nullopt;
    return statement.blob(0);
}

void Database::setMetaValue(const QString& key, const QByteArray& value)
{
    prepare("INSERT INTO meta (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value")
        .bind(1, key)
        .bind(2, value)
        .run();
}

Database::Statement::Statement(Database& database, sqlite3_stmt* statement)
    : m_database(database), m_statement(statement)
{
}

Database::Statement::Statement(Statement&& other) noexcept
    : m_database(other.m_database), m_statement(other.m_statement)
{
    other.m_statement = nullptr;
}

Database::Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

Database::Statement& Database::Statement::bind(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    if (sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        m_database.raise("bind");
    return *this;
}

Database::Statement& Database::Statement::bind(int index, const QByteArray& blob)
{
    if (sqlite3_bind_blob(m_statement, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        m_database.raise("bind");
    return *this;
}

Database::Statement& Database::Statement::bind(int index, qint64 number)
{
    if (sqlite3_bind_int64(m_statement, index, number) != SQLITE_OK)
        m_database.raise("bind");
    return *this;
}

bool Database::Statement::next()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_database.raise("step");
}

void Database::Statement::run()
{
    while (next()) {
    }
}

QString Database::Statement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
}

QByteArray Database::Statement::blob(int column) const
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    return QByteArray(data, sqlite3_column_bytes(m_statement, column));
}

qint64 Database::Statement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

Database::Transaction::Transaction(Database& database) : m_database(database)
{
    m_database.execute("BEGIN IMMEDIATE");
}

Database::Transaction::~Transaction()
{
    if (!m_done)
        sqlite3_exec(m_database.m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::Transaction::commit()
{
    m_database.execute("COMMIT");
    m_done = true;
}

} // namespace cv::localcloud
