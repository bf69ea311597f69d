// A thin layer over SQLite's C interface: one connection, parameterised statements only,
// errors as exceptions. WAL journal with full sync, so a committed write is on disk before
// the answer goes out. The database holds the token-signing secret and the password
// hashes, so its files are for their owner only.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace cv::localcloud {

class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message, int code = 0) : std::runtime_error(message), code_(code) {}
    // SQLite's extended result code, 0 when it did not come from SQLite.
    int code() const { return code_; }

private:
    int code_;
};

class Database {
public:
    // A file path, or ":memory:". Creates the schema when missing. Folders it makes are
    // 0700 and the files 0600; files that others could read are made 0600, saying so on
    // standard error, or refused when that cannot be done. Refuses a database this user
    // cannot write. Another service opening the same new file at the same time is waited
    // for.
    static std::unique_ptr<Database> open(const QString& path, QString* error);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    class Statement {
    public:
        Statement(Statement&& other) noexcept;
        ~Statement();
        Statement& bind(int index, const QString& text);
        Statement& bind(int index, const QByteArray& blob);
        Statement& bind(int index, qint64 number);
        // Steps once: true while there is a row to read.
        bool next();
        // Runs a statement that returns no rows.
        void run();
        QString text(int column) const;
        QByteArray blob(int column) const;
        qint64 integer(int column) const;

    private:
        friend class Database;
        Statement(Database& database, sqlite3_stmt* statement, bool* kept);
        Database& database_;
        sqlite3_stmt* statement_;
        bool* kept_; // the cache's "in use" mark when the database keeps it, else null
    };

    // BEGIN IMMEDIATE ... COMMIT; rolls back when left without commit().
    class Transaction {
    public:
        explicit Transaction(Database& database);
        ~Transaction();
        void commit();

    private:
        Database& database_;
        bool done_ = false;
    };

    // Statements are kept prepared, one per SQL text (a string literal: the text's address
    // is its key), and reset for the next use.
    Statement prepare(const char* sql);
    // Any number of statements, prepared anew each time.
    void execute(const char* sql);
    // The number of rows the last statement changed.
    int changes() const;

    // Per-database values such as the token signing secret.
    std::optional<QByteArray> metaValue(const QString& key);
    void setMetaValue(const QString& key, const QByteArray& value);

    // True when a statement failed on a UNIQUE or PRIMARY KEY constraint.
    static bool isConstraintError(const DatabaseError& error);

private:
    explicit Database(sqlite3* handle);
    [[noreturn]] void raise(const char* what) const;
    void createSchema();

    struct Kept {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };

    sqlite3* handle_;
    std::unordered_map<const char*, Kept> kept_;
};

} // namespace cv::localcloud
