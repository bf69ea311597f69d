/*
 * Wraps one SQLite connection. open makes the folders and file owner-only, opens the file and
 * refuses read-only access. It then sets WAL, full sync and foreign keys and creates the schema,
 * retrying while another process holds the file busy. prepare caches one statement per SQL string
 * address and marks it in use; Statement's destructor resets and unmarks it, or finalizes a
 * statement made outside the cache. SQLite failures become DatabaseError through raise, with
 * constraint failures tagged for isConstraintError.
 */
#include "storage/Database.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace cv::localcloud {

namespace {

// raise adds this prefix and isConstraintError tests for it, so the two must agree.
constexpr const char* kConstraintMarker = "[constraint] ";

// Every statement uses IF NOT EXISTS, so running this on an existing database changes nothing. An
// account's token and code rows are removed with it only because open turns foreign_keys on.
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

// Makes the missing folders of `folder`, each for its owner only.
bool makeFolders(const QString& folder, QString* error)
{
    // Recurses up to the first existing folder and creates downward from there. EEXIST is accepted
    // when another process makes the same folder first; the recursion stops at the root, where the
    // parent equals the folder.
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder && !makeFolders(parent, error))
        return false;
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        *error = QStringLiteral("cannot create the folder %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

// The database file and the journal files beside it: for their owner only.
bool keepPrivate(const QString& path, QString* error)
{
    const QByteArray database = QFile::encodeName(path);
    // Made 0600 before SQLite creates it (SQLite gives its journal files the same mode).
    const int created = ::open(database.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (created >= 0)
        ::close(created);
    // The database, WAL, shared-memory and rollback-journal files are checked in turn. Each one
    // that exists and grants any group or other bit is set to 0600; missing files are skipped.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QByteArray file = database + suffix;
        struct stat status {};
        if (::stat(file.constData(), &status) != 0 || (status.st_mode & 077) == 0)
            continue;
        const QString name = QFile::decodeName(file);
        // The octal mode padded to four digits for the messages, for example 0644.
        const QString mode = QString::number(status.st_mode & 0777, 8).rightJustified(4, QLatin1Char('0'));
        if (::chmod(file.constData(), 0600) != 0) {
            *error = QStringLiteral("%1 can be read by other users (mode %2) and its mode cannot be changed: %3")
                         .arg(name, mode, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        std::fprintf(stderr, "corvalind-localcloud: %s could be read by other users (mode %s); its mode is now 0600\n",
                     file.constData(), mode.toLatin1().constData());
        std::fflush(stderr);
    }
    return true;
}

// Compares only the low byte, the primary code, so the extended busy and locked variants also
// count.
bool isBusy(const DatabaseError& failure)
{
    return (failure.code() & 0xFF) == SQLITE_BUSY || (failure.code() & 0xFF) == SQLITE_LOCKED;
}

} // namespace

std::unique_ptr<Database> Database::open(const QString& path, QString* error)
{
    QString failure;
    // An in-memory database has no files, so folder and mode handling are skipped.
    if (path != QLatin1String(":memory:")) {
        if (!makeFolders(QFileInfo(path).absolutePath(), &failure) || !keepPrivate(path, &failure)) {
            if (error)
                *error = failure;
            return nullptr;
        }
    }
    sqlite3* handle = nullptr;
    // With NOMUTEX, SQLite does not serialise use of the connection, so it must be used from one
    // thread at a time.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromUtf8(sqlite3_errstr(rc)));
        // sqlite3_open_v2 can hand back a handle even on failure, so it is closed here; closing
        // null does nothing.
        sqlite3_close(handle);
        return nullptr;
    }
    std::unique_ptr<Database> database(new Database(handle));
    // SQLite falls back to reading only when it may not write; the service would then
    // answer every write with an error.
    if (sqlite3_db_readonly(handle, "main") == 1) {
        if (error)
            *error = QStringLiteral("the database %1 is read-only for this user; the service must be able to write to it "
                                    "and to its folder")
                         .arg(path);
        // From here on, the Database destructor closes the handle on every failure path.
        return nullptr;
    }
    // Each statement waits up to five seconds on a locked file before failing as busy.
    sqlite3_busy_timeout(handle, 5000);
    // Two services starting on a new file at once: switching to WAL can be refused as busy
    // without waiting, so the whole preparation is tried again for a while.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        try {
            database->execute("PRAGMA journal_mode=WAL");
            database->execute("PRAGMA synchronous=FULL");
            database->execute("PRAGMA foreign_keys=ON");
            database->createSchema();
            return database;
        } catch (const DatabaseError& failure) {
            // Busy failures are retried every 20 ms until the ten-second deadline. Any other
            // failure, or a busy one after the deadline, ends the loop.
            if (isBusy(failure) && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            // Read-only, cannot-open and permission failures get a message pointing at write
            // access to the file and its folder.
            const int code = failure.code() & 0xFF;
            if (error && (code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM))
                *error = QStringLiteral("the database %1 cannot be written (%2); the service must be able to write to it "
                                        "and to its folder")
                             .arg(path, QString::fromUtf8(failure.what()));
            else if (error)
                *error = QStringLiteral("cannot prepare %1: %2").arg(path, QString::fromUtf8(failure.what()));
            return nullptr;
        }
    }
}

Database::Database(sqlite3* handle) : handle_(handle) {}

Database::~Database()
{
    // Cached statements are finalized first, since sqlite3_close refuses a connection that still
    // has unfinalized statements.
    for (const auto& [sql, kept] : kept_)
        sqlite3_finalize(kept.statement);
    sqlite3_close(handle_);
}

void Database::raise(const char* what) const
{
    // Reads the connection's latest error, so it must run right after the failing call, before any
    // other call on the handle.
    const int code = sqlite3_extended_errcode(handle_);
    std::string message = std::string(what) + ": " + sqlite3_errmsg(handle_);
    // Masking to the primary code gives the marker to every constraint kind: unique, primary key,
    // not null and foreign key.
    if ((code & 0xFF) == SQLITE_CONSTRAINT)
        message = kConstraintMarker + message;
    throw DatabaseError(message, code);
}

bool Database::isConstraintError(const DatabaseError& error)
{
    return std::string_view(error.what()).starts_with(kConstraintMarker);
}

void Database::createSchema()
{
    // The whole schema goes in one transaction, so a failure leaves no tables half made.
    Transaction transaction(*this);
    execute(kSchema);
    transaction.commit();
}

void Database::execute(const char* sql)
{
    char* message = nullptr;
    // sqlite3_exec runs each statement in the text in turn and stops at the first error. Its
    // message is freed, and raise reads the connection's error instead.
    if (sqlite3_exec(handle_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        sqlite3_free(message);
        raise("execute");
    }
}

Database::Statement Database::prepare(const char* sql)
{
    // The key is the pointer, not the text, so the same SQL at two addresses gets two cache
    // entries.
    auto it = kept_.find(sql);
    if (it != kept_.end() && !it->second.inUse) {
        it->second.inUse = true;
        return Statement(*this, it->second.statement, &it->second.inUse);
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(handle_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        raise("prepare");
    // The same SQL prepared again while its cached statement is still open gets a one-off
    // statement, which its destructor finalizes.
    if (it != kept_.end())
        return Statement(*this, statement, nullptr); // the kept one is in use further up
    // First use of this SQL: the new statement enters the cache already marked in use.
    Kept& kept = kept_[sql];
    kept = Kept{statement, true};
    return Statement(*this, statement, &kept.inUse);
}

// Counts the rows changed by the most recent INSERT, UPDATE or DELETE on this connection, so read
// it right after run().
int Database::changes() const
{
    return sqlite3_changes(handle_);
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
    // A new key is inserted; an existing key has its value replaced.
    prepare("INSERT INTO meta (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value")
        .bind(1, key)
        .bind(2, value)
        .run();
}

Database::Statement::Statement(Database& database, sqlite3_stmt* statement, bool* kept)
    : database_(database), statement_(statement), kept_(kept)
{
}

// The moved-from object is left with a null statement and no cache mark. Its destructor then
// finalizes null, which does nothing, and leaves the cache mark alone.
Database::Statement::Statement(Statement&& other) noexcept
    : database_(other.database_), statement_(other.statement_), kept_(other.kept_)
{
    other.statement_ = nullptr;
    other.kept_ = nullptr;
}

Database::Statement::~Statement()
{
    if (!kept_) {
        sqlite3_finalize(statement_);
        return;
    }
    // Reset and bindings cleared so the next prepare of the same SQL starts clean, then marked
    // free.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    *kept_ = false;
}

Database::Statement& Database::Statement::bind(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // bind returns.
    if (sqlite3_bind_text(statement_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        database_.raise("bind");
    return *this;
}

Database::Statement& Database::Statement::bind(int index, const QByteArray& blob)
{
    if (sqlite3_bind_blob(statement_, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        database_.raise("bind");
    return *this;
}

Database::Statement& Database::Statement::bind(int index, qint64 number)
{
    if (sqlite3_bind_int64(statement_, index, number) != SQLITE_OK)
        database_.raise("bind");
    return *this;
}

// Any result other than a row or done throws, including busy after the timeout. The statement is
// reset later by its destructor.
bool Database::Statement::next()
{
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    database_.raise("step");
}

void Database::Statement::run()
{
    // Steps until done, discarding any rows.
    while (next()) {
    }
}

QString Database::Statement::text(int column) const
{
    // A NULL column gives a null pointer and zero bytes, which reads as an empty string.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(statement_, column));
}

QByteArray Database::Statement::blob(int column) const
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return QByteArray(data, sqlite3_column_bytes(statement_, column));
}

qint64 Database::Statement::integer(int column) const
{
    // NULL reads as 0.
    return sqlite3_column_int64(statement_, column);
}

Database::Transaction::Transaction(Database& database) : database_(database)
{
    // IMMEDIATE takes the write lock at once, so a busy database fails here rather than at the
    // first write inside.
    database_.prepare("BEGIN IMMEDIATE").run();
}

Database::Transaction::~Transaction()
{
    // Reached after an exception or a return without commit. ROLLBACK runs through sqlite3_exec
    // with its result ignored, so the destructor does not throw.
    if (!done_)
        sqlite3_exec(database_.handle_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::Transaction::commit()
{
    // done_ is set only after COMMIT succeeds; if COMMIT throws, the destructor still rolls back.
    database_.prepare("COMMIT").run();
    done_ = true;
}

} // namespace cv::localcloud
