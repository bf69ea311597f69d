// Documents by path, with their fields kept as the typed JSON object in field order.
#pragma once

#include "storage/Database.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace cv::localcloud {

struct StoredDocument {
    QString path;          // e.g. "users/abc"
    QByteArray fieldsJson; // the typed "fields" object, serialised in order
    qint64 createTimeUs = 0;
    qint64 updateTimeUs = 0;
};

class DocumentStore {
public:
    explicit DocumentStore(Database& database) : database_(database) {}

    std::optional<StoredDocument> find(const QString& path);
    void put(const StoredDocument& document);
    // The latest update time of any document, so commit times keep rising across restarts.
    // Kept as it changes, so that a start does not scan every document.
    qint64 latestUpdateTimeUs();
    void recordUpdateTime(qint64 us);

private:
    Database& database_;
};

} // namespace cv::localcloud
