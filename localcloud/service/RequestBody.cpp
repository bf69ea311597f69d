/*
 * Reads request bodies. parseJsonObject turns bytes into a CBOR map or an error message.
 * checkFields then checks each member of such a map against a list of known names and JSON types.
 * parseForm splits a URL-encoded form into a name-to-value table. The JSON helpers report failure
 * as text rather than by throwing. typeName and hasType both switch on JsonType: one gives the
 * label used in messages, the other the type test.
 */
#include "service/RequestBody.h"

#include <corvalind/cloud/common/OrderedJson.h>

#include <QByteArray>

namespace cv::localcloud {

namespace {

// Gives the label quoted in checkFields' type-mismatch message; the return after the switch only
// covers values outside the enumeration.
const char* typeName(JsonType type)
{
    switch (type) {
    case JsonType::string:
        return "TYPE_STRING";
    case JsonType::boolean:
        return "TYPE_BOOL";
    case JsonType::object:
        return "TYPE_MESSAGE";
    case JsonType::array:
        return "TYPE_LIST";
    case JsonType::any:
        return "TYPE_ANY";
    }
    return "";
}

// JsonType::any accepts every value, including null. A JSON number matches none of the other four
// types, so a field declared string that is given 5 fails.
bool hasType(const QCborValue& value, JsonType type)
{
    switch (type) {
    case JsonType::string:
        return value.isString();
    case JsonType::boolean:
        return value.isBool();
    case JsonType::object:
        return value.isMap();
    case JsonType::array:
        return value.isArray();
    case JsonType::any:
        return true;
    }
    return false;
}

} // namespace

std::optional<QCborMap> parseJsonObject(QByteArrayView body, QString* error)
{
    // A body of only whitespace yields an empty map, so a request without a body passes
    // checkFields for any field list.
    if (body.trimmed().isEmpty())
        return QCborMap();
    QString parseError;
    const auto value = cloud::json::parse(body, &parseError);
    // error is written on both failure paths without a null check, so callers must pass a valid
    // pointer.
    if (!value) {
        *error = QStringLiteral("Invalid JSON payload received. %1.").arg(parseError);
        return std::nullopt;
    }
    // Valid JSON whose root is an array, string or number is refused.
    if (!value->isMap()) {
        *error = QStringLiteral("Invalid JSON payload received. Unknown name \"\": Root element must be a message.");
        return std::nullopt;
    }
    return value->toMap();
}

QString checkFields(const QCborMap& object, std::initializer_list<KnownField> known, const QString& where)
{
    // For example, where "writes[0]" gives " at 'writes[0]'". This suffix appears only in the
    // unknown-name message; the type message builds a dotted path instead.
    const QString at = where.isEmpty() ? QString() : QStringLiteral(" at '%1'").arg(where);
    // Stops at the first offending member in map order; the empty result means every member
    // passed.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString name = it.key().toString();
        const KnownField* field = nullptr;
        // Exact, case-sensitive match; if a name is listed twice, the first entry's type wins.
        for (const KnownField& candidate : known) {
            if (candidate.name == name) {
                field = &candidate;
                break;
            }
        }
        if (!field)
            return QStringLiteral("Invalid JSON payload received. Unknown name \"%1\"%2: Cannot find field.").arg(name, at);
        if (!hasType(it.value(), field->type)) {
            // For example, where "writes[0]" and name "update" give "writes[0].update". The
            // offending value is echoed back as serialized JSON.
            const QString path = where.isEmpty() ? name : where + QLatin1Char('.') + name;
            return QStringLiteral("Invalid value at '%1' (%2), %3")
                .arg(path, QLatin1String(typeName(field->type)), QString::fromUtf8(cloud::json::serialize(it.value())));
        }
    }
    return {};
}

QHash<QString, QString> parseForm(QByteArrayView body)
{
    QHash<QString, QString> values;
    // Pairs are split on '&' before decoding, so %26 stays inside a value. The empty pairs in
    // "a=1&&b=2" are skipped.
    for (const QByteArray& pair : body.toByteArray().split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        // A pair without '=' is a name with an empty value. Only the first '=' splits, so "a=b=c"
        // gives a the value "b=c".
        QByteArray name = equals < 0 ? pair : pair.left(equals);
        QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        // Spaces come from '+' before percent-decoding, so %2B still yields a literal '+'.
        name.replace('+', ' ');
        value.replace('+', ' ');
        const QString key = QString::fromUtf8(QByteArray::fromPercentEncoding(name));
        // Names are compared after decoding, so "a" and "%61" count as the same name and the later
        // one is dropped.
        if (!values.contains(key))
            values.insert(key, QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return values;
}

} // namespace cv::localcloud
