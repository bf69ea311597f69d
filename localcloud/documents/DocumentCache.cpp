#include "documents/DocumentCache.h"

namespace cv::localcloud {

std::optional<TypedFields> DocumentCache::take(const QString& path, const QByteArray& storedJson)
{
    const auto it = m_entries.find(path);
    if (it == m_entries.end())
        return std::nullopt;
    std::optional<TypedFields> fields;
    if (it->second.json == storedJson)
        fields = std::move(it->second.fields);
    m_entries.erase(it);
    return fields;
}

void DocumentCache::put(const QString& path, QByteArray json, TypedFields fields)
{
    if (json.size() > kMaxDocumentBytes) {
        m_entries.erase(path);
        return;
    }
    if (!m_entries.count(path) && m_entries.size() >= size_t(kMaxEntries)) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        }
        m_entries.erase(oldest);
    }
    Entry& entry = m_entries[path];
    entry.json = std::move(json);
    entry.fields = std::move(fields);
    entry.lastUse = ++m_uses;
}

} // namespace cv::localcloud
