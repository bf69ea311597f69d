/*
 * Turns typed field maps into TypedFields trees along two paths. Written fields go through
 * readFieldsAt and readValueAt, which call each other with a level that starts at 1, refuse any
 * bad shape with a message, and pass scalars through the shared codec so they come out normalised.
 * Stored fields go through storedFields and storedValue, which rebuild the same tree with no
 * checks and keep scalars as they stand. Each enclosing field adds its name to a nested failure,
 * so field "a" holding a map whose field "b" is refused reports "field "a": field "b": …".
 */
#include "documents/TypedFieldsReader.h"

#include "documents/DocumentLimits.h"

#include <corvalind/cloud/common/DocumentValues.h>
#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborArray>

namespace cv::localcloud {

namespace {

const QString kMapValue = QStringLiteral("mapValue");
const QString kArrayValue = QStringLiteral("arrayValue");
const QString kFields = QStringLiteral("fields");
const QString kValues = QStringLiteral("values");

// Callers must pass a non-null `error`; the message is always set before nothing is returned.
std::optional<TypedFields> fail(QString* error, const QString& message)
{
    *error = message;
    return std::nullopt;
}

QString tooDeep()
{
    return QStringLiteral("maps and arrays may be nested at most %1 levels deep").arg(limits::kMaxNestingLevels);
}

std::optional<TypedFields> readFieldsAt(const QCborMap& typed, int level, QString* error);

// One value at `level` (a document's own fields are at level 1). Recursion is bounded by
// the nesting limit, whatever the request holds.
std::optional<TypedNode> readValueAt(const QCborValue& typed, int level, QString* error)
{
    // isMap is tested first, so toMap is only taken on a map; an empty object and an object with
    // two members are both refused here.
    if (!typed.isMap() || typed.toMap().size() != 1) {
        *error = QStringLiteral("a value must be an object with exactly one member");
        return std::nullopt;
    }
    const QCborMap member = typed.toMap();
    // The key can be any CBOR value; a key that is neither of the two strings below falls through
    // to the scalar codec, which decides what it accepts.
    const QCborValue key = member.constBegin().key();
    const QCborValue inner = member.constBegin().value();

    if (key == QCborValue(kMapValue)) {
        if (!inner.isMap()) {
            *error = QStringLiteral("mapValue must be an object");
            return std::nullopt;
        }
        const QCborMap body = inner.toMap();
        // Both {} and {"fields":{}} yield the same empty map, at any depth, because an empty map
        // never reaches the depth check.
        if (body.isEmpty())
            return TypedNode::map(TypedFields());
        if (body.size() != 1 || body.constBegin().key() != QCborValue(kFields)) {
            *error = QStringLiteral("mapValue may hold only \"fields\"");
            return std::nullopt;
        }
        if (!body.constBegin().value().isMap()) {
            *error = QStringLiteral("mapValue must be an object whose \"fields\" is an object");
            return std::nullopt;
        }
        // The inner fields sit one level deeper; readFieldsAt refuses them if they are non-empty
        // and that level is past the limit.
        auto fields = readFieldsAt(body.constBegin().value().toMap(), level + 1, error);
        if (!fields)
            return std::nullopt;
        return TypedNode::map(std::move(*fields));
    }

    if (key == QCborValue(kArrayValue)) {
        if (!inner.isMap()) {
            *error = QStringLiteral("arrayValue must be an object");
            return std::nullopt;
        }
        const QCborMap body = inner.toMap();
        if (body.isEmpty())
            return TypedNode::array({});
        if (body.size() != 1 || body.constBegin().key() != QCborValue(kValues)) {
            *error = QStringLiteral("arrayValue may hold only \"values\"");
            return std::nullopt;
        }
        if (!body.constBegin().value().isArray()) {
            *error = QStringLiteral("arrayValue must be an object whose \"values\" is an array");
            return std::nullopt;
        }
        const QCborArray values = body.constBegin().value().toArray();
        // With a limit of N, a non-empty array at level N is refused because its elements would be
        // at N+1, the same point at which readFieldsAt refuses a map's fields. An empty array
        // passes at any level.
        if (!values.isEmpty() && level >= limits::kMaxNestingLevels) {
            *error = tooDeep();
            return std::nullopt;
        }
        std::vector<TypedNode> elements;
        elements.reserve(size_t(values.size()));
        for (const QCborValue& element : values) {
            // Checked before the element is read, so an element holding "arrayValue" gets this
            // message even when it has other members as well.
            if (element.isMap() && element.toMap().contains(kArrayValue)) {
                *error = QStringLiteral("an array cannot directly hold an array");
                return std::nullopt;
            }
            auto node = readValueAt(element, level + 1, error);
            if (!node)
                return std::nullopt;
            elements.push_back(std::move(*node));
        }
        return TypedNode::array(std::move(elements));
    }

    // A scalar: checked and normalised by the shared codec, one member, no nesting.
    const auto plain = cloud::values::decodeValue(typed, error);
    if (!plain)
        return std::nullopt;
    // Decoding and re-encoding gives one canonical form, so equal values written differently store
    // the same JSON text.
    return TypedNode::scalar(cloud::json::serialize(cloud::values::encodeValue(*plain)));
}

std::optional<TypedFields> readFieldsAt(const QCborMap& typed, int level, QString* error)
{
    // Emptiness is tested first, so an empty fields object is accepted even past the nesting
    // limit.
    if (!typed.isEmpty() && level > limits::kMaxNestingLevels)
        return fail(error, tooDeep());
    TypedFields fields;
    fields.reserve(typed.size());
    for (auto it = typed.constBegin(); it != typed.constEnd(); ++it) {
        // CBOR maps allow non-string keys, which JSON field names cannot be.
        if (!it.key().isString() || it.key().toString().isEmpty())
            return fail(error, QStringLiteral("field names must be non-empty strings"));
        const QString name = it.key().toString();
        // The limit counts UTF-8 bytes, not characters: "é" counts as 2.
        if (name.toUtf8().size() > limits::kMaxFieldNameBytes)
            return fail(error, QStringLiteral("field names may be at most %1 bytes long").arg(limits::kMaxFieldNameBytes));
        QString inner;
        auto value = readValueAt(it.value(), level, &inner);
        if (!value)
            return fail(error, QStringLiteral("field \"%1\": %2").arg(name, inner));
        // set replaces an existing name where it stands, so a name that appeared twice would keep
        // its first position and its last value.
        fields.set(name, std::move(*value));
    }
    return fields;
}

// Declared ahead because storedFields and storedValue call each other.
TypedNode storedValue(const QCborValue& typed);

TypedFields storedFields(const QCborMap& typed)
{
    TypedFields fields;
    fields.reserve(typed.size());
    for (auto it = typed.constBegin(); it != typed.constEnd(); ++it)
        fields.set(it.key().toString(), storedValue(it.value()));
    return fields;
}

// Stored values were checked on their way in, so their nesting is within the limit.
TypedNode storedValue(const QCborValue& typed)
{
    // A value that is not a map gives an empty map here, so it fails the size test and is kept as
    // a scalar.
    const QCborMap member = typed.toMap();
    if (member.size() == 1) {
        const QCborValue key = member.constBegin().key();
        const QCborMap body = member.constBegin().value().toMap();
        if (key == QCborValue(kMapValue))
            return TypedNode::map(storedFields(body.value(kFields).toMap()));
        if (key == QCborValue(kArrayValue)) {
            std::vector<TypedNode> elements;
            for (const QCborValue& element : body.value(kValues).toArray())
                elements.push_back(storedValue(element));
            return TypedNode::array(std::move(elements));
        }
    }
    // Stored scalars are serialised as they are, with no decoding, since they were normalised when
    // written.
    return TypedNode::scalar(cloud::json::serialize(typed));
}

} // namespace

std::optional<TypedFields> readWrittenFields(const QCborMap& fields, QString* error)
{
    // A document's own fields are level 1, the level readValueAt counts from.
    return readFieldsAt(fields, 1, error);
}

std::optional<TypedFields> readStoredFields(QByteArrayView json)
{
    const auto parsed = cloud::json::parse(json);
    // Text that does not parse, or whose top level is not an object, yields nothing; the object is
    // the fields object itself, e.g. {"a":{"integerValue":"1"}}.
    if (!parsed || !parsed->isMap())
        return std::nullopt;
    return storedFields(parsed->toMap());
}

} // namespace cv::localcloud
