/*
 * Turns one document write into a documents:commit body holding exactly one write. body() walks
 * data in order: plain keys become encoded fields, and with merge also mask paths. Each key whose
 * whole value is the server-timestamp marker becomes a REQUEST_TIME transform. request() posts
 * that body with the caller's ID token.
 */
#include "documents/CommitCall.h"

#include "NativeError.h"

#include <corvalind/cloud/channel/ChannelCodec.h>
#include <corvalind/cloud/common/DocumentValues.h>
#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborArray>

namespace cv::cloud::native {

namespace {

// Searches arrays and map values depth first and stops at the first marker found.
bool holdsServerTimestamp(const QCborValue& value)
{
    if (channel::isServerTimestamp(value))
        return true;
    if (value.isArray()) {
        for (const QCborValue& item : value.toArray()) {
            if (holdsServerTimestamp(item))
                return true;
        }
    }
    if (value.isMap()) {
        const QCborMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            if (holdsServerTimestamp(it.value()))
                return true;
        }
    }
    return false;
}

// A simple name is ASCII letters, underscores and digits, not starting with a digit: "age_2" is
// simple; "2nd", "first-name" and "é" are not.
bool isSimpleName(const QString& key)
{
    if (key.isEmpty())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key[i];
        const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                            || c == QLatin1Char('_');
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

} // namespace

// Backslashes are escaped before backticks so the backslashes added for backticks are not doubled:
// a`b becomes `a\`b`.
QString CommitCall::fieldPath(const QString& key)
{
    if (isSimpleName(key))
        return key;
    QString quoted = key;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('`'), QStringLiteral("\\`"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

QCborMap CommitCall::body() const
{
    QCborMap values;
    QCborArray maskPaths;
    QCborArray transforms;
    for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
        const QString key = it.key().toString();
        // An empty key throws before anything is built, so no partial body comes out.
        if (key.isEmpty())
            throw NativeError(QStringLiteral("invalid-argument"), QStringLiteral("A document key must not be empty."));
        // A marker key goes into transforms alone: it is left out of fields and of the mask, so
        // with merge the mask lists only keys that carry values.
        if (channel::isServerTimestamp(it.value())) {
            QCborMap transform;
            transform.insert(QStringLiteral("fieldPath"), fieldPath(key));
            transform.insert(QStringLiteral("setToServerValue"), QStringLiteral("REQUEST_TIME"));
            transforms.append(transform);
            continue;
        }
        // A marker nested deeper, as in {"meta": {"at": marker}}, is rejected rather than sent as
        // a value.
        if (holdsServerTimestamp(it.value()))
            throw NativeError(QStringLiteral("invalid-argument"),
                              QStringLiteral("A server timestamp can only be the whole value of a key (\"%1\").").arg(key));
        values.insert(key, it.value());
        maskPaths.append(fieldPath(key));
    }

    QCborMap update;
    update.insert(QStringLiteral("name"), documentName);
    update.insert(QStringLiteral("fields"), cv::cloud::values::encodeFields(values));
    QCborMap write;
    write.insert(QStringLiteral("update"), update);
    // Without merge no updateMask is sent and the update stands for the whole document; with merge
    // and only marker keys the mask is an empty array.
    if (merge) {
        QCborMap mask;
        mask.insert(QStringLiteral("fieldPaths"), maskPaths);
        write.insert(QStringLiteral("updateMask"), mask);
    }
    // updateTransforms is present only when some key held the marker.
    if (!transforms.isEmpty())
        write.insert(QStringLiteral("updateTransforms"), transforms);
    QCborMap body;
    body.insert(QStringLiteral("writes"), QCborArray{write});
    return body;
}

RestRequest CommitCall::request(const ServiceEndpoints& endpoints, const QString& idToken) const
{
    return RestRequest::postJson(endpoints.commit(), cv::cloud::json::serialize(body()), idToken);
}

} // namespace cv::cloud::native
