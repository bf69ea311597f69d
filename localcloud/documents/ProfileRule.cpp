/*
 * Walks every field of a document and stops accepting at the first key outside the profile list or
 * with the wrong type. The typed member is read from the front of each scalar's stored JSON.
 */
#include "documents/ProfileRule.h"

#include <QString>

namespace cv::localcloud {

namespace {

struct ProfileKey {
    const char* key;
    const char* typedAs; // the one member of its typed value
};

constexpr ProfileKey kProfileKeys[] = {
    {"email", "stringValue"},         {"age", "integerValue"},           {"language", "stringValue"},
    {"selectedGenres", "arrayValue"}, {"selectedDetails", "arrayValue"}, {"isPlusPreview", "booleanValue"},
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
        // Once one field fails, later ones skip the lookup and stay failed.
        const ProfileKey* entry = shaped ? profileKey(key) : nullptr;
        if (!entry) {
            shaped = false;
            return;
        }
        const QString member = QLatin1String(entry->typedAs);
        if (value.kind != TypedNode::Kind::scalar) {
            // A map or array passes only if the key expects that kind; its elements or members are
            // not checked.
            shaped = member == QLatin1String(value.kind == TypedNode::Kind::map ? "mapValue" : "arrayValue");
            return;
        }
        // A scalar's JSON is this service's own, {"<member>":<value>}: its member is read off
        // it, and the language compared whole.
        const QByteArray prefix = "{\"" + member.toLatin1() + "\":";
        if (!value.json.startsWith(prefix)) {
            shaped = false;
            return;
        }
        // Example: {"stringValue":"fr"} has the right prefix but fails this whole-text comparison.
        if (key == QLatin1String("language"))
            shaped = value.json == R"({"stringValue":"ja"})" || value.json == R"({"stringValue":"en"})";
    });
    return shaped;
}

} // namespace cv::localcloud
