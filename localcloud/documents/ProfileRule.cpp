#include "documents/ProfileRule.h"

#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborMap>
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

bool isProfileShape(const TypedFields& fields)
{
    bool shaped = true;
    fields.forEach([&shaped](const QString& key, const TypedNode& value) {
        const ProfileKey* entry = shaped ? profileKey(key) : nullptr;
        if (!entry) {
            shaped = false;
            return;
        }
        const QString member = QLatin1String(entry->typedAs);
        if (value.kind != TypedNode::Kind::Scalar) {
            shaped = member == QLatin1String(value.kind == TypedNode::Kind::Map ? "mapValue" : "arrayValue");
            return;
        }
        const QCborMap typed = cloud::json::parse(value.json).value_or(QCborValue()).toMap();
        if (typed.size() != 1 || !typed.contains(member)) {
            shaped = false;
            return;
        }
        if (key == QLatin1String("language")) {
            const QString language = typed.value(member).toString();
            shaped = language == QLatin1String("ja") || language == QLatin1String("en");
        }
    });
    return shaped;
}

} // namespace cv::localcloud
