/*
 * Stores documents in the documents table keyed by path and keeps the latest update time as a
 * separate meta value. find reads one row and put inserts or updates it by path.
 * latestUpdateTimeUs returns the meta value, or on its first call without one takes the maximum
 * from the table and stores it through recordUpdateTime.
 */
#include "storage/DocumentStore.h"

namespace cv::localcloud {

std::optional<StoredDocument> DocumentStore::find(const QString& path)
{
    Database::Statement statement =
        database_.prepare("SELECT fields, create_time_us, update_time_us FROM documents WHERE path = ?1");
    statement.bind(1, path);
    // A path with no row gives nullopt, not an empty document.
    if (!statement.next())
        return std::nullopt;
    // The blob and integer indexes follow the SELECT column order: 0 fields, 1 create time, 2
    // update time.
    return StoredDocument{path, statement.blob(0), statement.integer(1), statement.integer(2)};
}

void DocumentStore::put(const StoredDocument& document)
{
    // For a path already present only fields and update time change, so the stored create time is
    // kept and the given createTimeUs is not used.
    database_
        .prepare("INSERT INTO documents (path, fields, create_time_us, update_time_us) VALUES (?1, ?2, ?3, ?4) "
                 "ON CONFLICT(path) DO UPDATE SET fields = excluded.fields, update_time_us = excluded.update_time_us")
        .bind(1, document.path)
        .bind(2, document.fieldsJson)
        .bind(3, document.createTimeUs)
        .bind(4, document.updateTimeUs)
        .run();
}

namespace {
const QString kLatestUpdateKey = QStringLiteral("latest_update_time_us");
}

qint64 DocumentStore::latestUpdateTimeUs()
{
    // The value is stored as decimal text and parsed back with toLongLong.
    if (const auto kept = database_.metaValue(kLatestUpdateKey))
        return kept->toLongLong();
    // A database from before the time was kept: found once, the hard way.
    qint64 latest = 0;
    {
        // Done with before the write below, which may not start inside its read.
        Database::Statement statement = database_.prepare("SELECT COALESCE(MAX(update_time_us), 0) FROM documents");
        // COALESCE makes an empty table give 0 rather than NULL.
        latest = statement.next() ? statement.integer(0) : 0;
    }
    // Storing even 0 makes every later call take the fast path above.
    recordUpdateTime(latest);
    return latest;
}

void DocumentStore::recordUpdateTime(qint64 us)
{
    database_.setMetaValue(kLatestUpdateKey, QByteArray::number(us));
}

} // namespace cv::localcloud
