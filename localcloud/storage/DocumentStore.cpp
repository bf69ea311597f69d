#include "storage/DocumentStore.h"

namespace cv::localcloud {

std::optional<StoredDocument> DocumentStore::find(const QString& path)
{
    Database::Statement statement =
        m_database.prepare("SELECT fields, create_time_us, update_time_us FROM documents WHERE path = ?1");
    statement.bind(1, path);
    if (!statement.next())
        return std::nullopt;
    return StoredDocument{path, statement.blob(0), statement.integer(1), statement.integer(2)};
}

void DocumentStore::put(const StoredDocument& document)
{
    m_database
        .prepare("INSERT INTO documents (path, fields, create_time_us, update_time_us) VALUES (?1, ?2, ?3, ?4) "
                 "ON CONFLICT(path) DO UPDATE SET fields = excluded.fields, update_time_us = excluded.update_time_us")
        .bind(1, document.path)
        .bind(2, document.fieldsJson)
        .bind(3, document.createTimeUs)
        .bind(4, document.updateTimeUs)
        .run();
}

qint64 DocumentStore::latestUpdateTimeUs()
{
    Database::Statement statement = m_database.prepare("SELECT COALESCE(MAX(update_time_us), 0) FROM documents");
    return statement.next() ? statement.integer(0) : 0;
}

} // namespace cv::localcloud
