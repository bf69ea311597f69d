#include "documents/DocumentFields.h"

namespace cv::localcloud {

namespace {

const QString kMapValue = QStringLiteral("mapValue");
const QString kFields = QStringLiteral("fields");

// The fields of a typed map value; nothing for other values.
std::optional<QCborMap> innerFields(const QCborValue& typed)
{
    if (!typed.isMap())
        return std::nullopt;
    const QCborValue map = typed.toMap().value(kMapValue);
    if (!map.isMap())
        return std::nullopt;
    return map.toMap().value(kFields).toMap();
}

QCborMap wrapFields(const QCborMap& fields)
{
    QCborMap body;
    if (!fields.isEmpty())
        body.insert(kFields, fields);
    QCborMap typed;
    typed.insert(kMapValue, body);
    return typed;
}

} // namespace

std::optional<QCborValue> fieldAt(const QCborMap& fields, const QStringList& path)
{
    QCborMap level = fields;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!level.contains(path[i]))
            return std::nullopt;
        const QCborValue value = level.value(path[i]);
        if (i + 1 == path.size())
            return value;
        const auto inner = innerFields(value);
        if (!inner)
            return std::nullopt;
        level = *inner;
    }
    return std::nullopt;
}

void setFieldAt(QCborMap& fields, const QStringList& path, const QCborValue& typedValue)
{
    if (path.isEmpty())
        return;
    if (path.size() == 1) {
        fields.insert(path.front(), typedValue);
        return;
    }
    QCborMap inner = innerFields(fields.value(path.front())).value_or(QCborMap());
    setFieldAt(inner, path.mid(1), typedValue);
    fields.insert(path.front(), wrapFields(inner));
}

void removeFieldAt(QCborMap& fields, const QStringList& path)
{
    if (path.isEmpty() || !fields.contains(path.front()))
        return;
    if (path.size() == 1) {
        fields.remove(path.front());
        return;
    }
    auto inner = innerFields(fields.value(path.front()));
    if (!inner)
        return;
    removeFieldAt(*inner, path.mid(1));
    fields.insert(path.front(), wrapFields(*inner));
}

QCborMap applyUpdate(const QCborMap& existing, const QCborMap& written, const std::optional<QList<QStringList>>& mask)
{
    if (!mask)
        return written;
    QCborMap result = existing;
    for (const QStringList& path : *mask) {
        if (const auto value = fieldAt(written, path))
            setFieldAt(result, path, *value);
        else
            removeFieldAt(result, path);
    }
    return result;
}

} // namespace cv::localcloud
