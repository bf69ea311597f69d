// Reading request bodies the way the hosted services' JSON front ends do: an object whose
// members must be known and of the right JSON type, or an HTML form.
#pragma once

#include <QByteArrayView>
#include <QCborMap>
#include <QHash>
#include <QString>

#include <initializer_list>
#include <optional>

namespace cv::localcloud {

enum class JsonType { string, boolean, object, array, any };

struct KnownField {
    QLatin1String name;
    JsonType type;
};

// An empty body reads as {}. On failure `error` holds the hosted-style message
// ("Invalid JSON payload received. ...").
std::optional<QCborMap> parseJsonObject(QByteArrayView body, QString* error);

// Empty when every member is known and of its type; else the message. `where` names the
// object inside the request ("writes[0]"), empty for the top level.
QString checkFields(const QCborMap& object, std::initializer_list<KnownField> known, const QString& where = {});

// application/x-www-form-urlencoded: '+' is a space, then percent-decoding. A name given
// twice keeps its first value.
QHash<QString, QString> parseForm(QByteArrayView body);

} // namespace cv::localcloud
