// Documents as this service last wrote them, so that the next commit on one builds on the
// tree it already has instead of parsing the stored JSON again. An entry is used only while
// the stored JSON is still byte for byte what it was made from (another service on the same
// file, or a batch that failed, leaves it unused). Small documents only, a bounded number.
#pragma once

#include "documents/TypedFields.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

namespace cv::localcloud {

class DocumentCache {
public:
    static constexpr int kMaxEntries = 128;
    static constexpr qsizetype kMaxDocumentBytes = 32 * 1024;

    // The tree made from `storedJson`, taken out of the cache; nothing when it has none.
    std::optional<TypedFields> take(const QString& path, const QByteArray& storedJson);
    // Keeps the tree that `json` was written from.
    void put(const QString& path, QByteArray json, TypedFields fields);

private:
    struct Entry {
        QByteArray json;
        TypedFields fields;
        quint64 lastUse = 0;
    };
    std::map<QString, Entry> entries_;
    quint64 uses_ = 0;
};

} // namespace cv::localcloud
