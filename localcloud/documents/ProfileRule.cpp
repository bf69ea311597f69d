#include "documents/ProfileRule.h"

#include <QString>

namespace cv::localcloud {

namespace {

struct ProfileKey {
    const char* key;
    const char* typedAs; // the one member of its typed value
};

constexpr ProfileKey kProfileKeys[] = {
    {"email", "stringValue"},         {"age", "integerValue"},
    {"language", "stringValue"},      {"selectedGenres", "arrayValue"},
    {"selectedDetails", "arrayValue"}, {"isPlusPreview", "booleanValue"},
    {"createdAt", "timestampValue"},  {"updatedAt", "timestampValue"},
};

const ProfileKey* profileKey(const QString& key)
{
    for (const ProfileKey& entry : kProfileKeys) {
        if (key == QLatin1String(entry.key))
            return &entry;
    }
    return nullptr;
}

} // namespace

bool isProfileShape(const QCborMap& fields)
{
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        const QString key = it.key().toString();
        const ProfileKey* entry = profileKey(key);
        if (!entry)
            return false;
        const QCborMap typed = it.value().toMap();
        const QString member = QLatin1String(entry->typedAs);
        if (typed.size() != 1 || !typed.contains(member))
            return false;
        if (key == QLatin1String("language")) {
            const QString language = typed.value(member).toString();
            if (language != QLatin1String("ja") && language != QLatin1String("en"))
                return false;
        }
    }
    return true;
}

} // namespace cv::localcloud
