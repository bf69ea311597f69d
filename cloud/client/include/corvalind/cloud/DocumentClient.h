#pragma once

#include <QCborMap>
#include <QCborValue>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace cv::cloud {

// One document: a collection and a document id.
struct DocumentPath {
    QString collection;
    QString id;

    friend bool operator==(const DocumentPath&, const DocumentPath&) = default;
};

enum class WriteMode { replace, merge };

// The document-database client of the default app. Documents are maps whose values
// are texts, 64-bit integers, doubles, booleans, nulls, timestamps, arrays and maps;
// map order is kept. Every failure is a CloudError.
class DocumentClient {
public:
    virtual ~DocumentClient() = default;
    // The document's data, or none when it does not exist.
    virtual QCoro::Task<std::optional<QCborMap>> get(const DocumentPath& path) = 0;
    // Replace: afterwards the document holds exactly data's keys. Merge: data's keys
    // are set and every other key keeps its value. Writes to one document are applied
    // in the order they were made.
    virtual QCoro::Task<> set(const DocumentPath& path, const QCborMap& data, WriteMode mode) = 0;
    // A value that the database replaces with its own time when it applies the write.
    static QCborValue serverTimestamp();
};

} // namespace cv::cloud
