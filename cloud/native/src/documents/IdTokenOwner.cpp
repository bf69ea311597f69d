/*
 * Reads the "sub" claim from a three-part token: the middle part is base64url-decoded and parsed
 * as JSON, and any step that fails gives an empty string.
 */
#include "documents/IdTokenOwner.h"

#include <corvalind/cloud/common/OrderedJson.h>

#include <QCborMap>
#include <QList>

namespace cv::cloud::native {

QString idTokenOwner(const QString& idToken)
{
    const QList<QByteArray> parts = idToken.toLatin1().split('.');
    if (parts.size() != 3 || parts[1].isEmpty())
        return {};
    // Stray characters abort the decode instead of being skipped, so a damaged payload gives empty
    // rather than a wrong uid.
    const auto decoded =
        QByteArray::fromBase64Encoding(parts[1], QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    const std::optional<QCborValue> claims = cv::cloud::json::parse(*decoded);
    if (!claims || !claims->isMap())
        return {};
    const QCborValue subject = claims->toMap().value(QStringLiteral("sub"));
    return subject.isString() ? subject.toString() : QString();
}

} // namespace cv::cloud::native
