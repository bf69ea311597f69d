/*
 * Keeps at most kMaxEntries trees keyed by document path, each with the JSON it was made from and
 * a counter of when it was put.
 */
#include "documents/DocumentCache.h"

namespace cv::localcloud {

std::optional<TypedFields> DocumentCache::take(const QString& path, const QByteArray& storedJson)
{
    const auto it = entries_.find(path);
    if (it == entries_.end())
        return std::nullopt;
    std::optional<TypedFields> fields;
    if (it->second.json == storedJson)
        fields = std::move(it->second.fields);
    // The entry goes whether or not it matched, so a tree is handed out at most once and a stale
    // one is dropped at its first mismatch.
    entries_.erase(it);
    return fields;
}

void DocumentCache::put(const QString& path, QByteArray json, TypedFields fields)
{
    if (json.size() > kMaxDocumentBytes) {
        // An oversized document also drops the path's earlier entry, which would no longer match.
        entries_.erase(path);
        return;
    }
    if (!entries_.count(path) && entries_.size() >= size_t(kMaxEntries)) {
        // Evicts the smallest lastUse; only put bumps the counter, so that is the entry written
        // longest ago.
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        }
        entries_.erase(oldest);
    }
    Entry& entry = entries_[path];
    entry.json = std::move(json);
    entry.fields = std::move(fields);
    entry.lastUse = ++uses_;
}

} // namespace cv::localcloud
