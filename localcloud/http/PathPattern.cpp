/*
 * Splits request paths into percent-decoded segments and matches those segments against route
 * patterns one by one. Along the way it collects what each placeholder took and what a trailing
 * "{name...}" swallowed.
 */
#include "http/PathPattern.h"

#include <QByteArray>

namespace cv::localcloud {

QStringList pathSegments(QByteArrayView path)
{
    QStringList segments;
    qsizetype from = 0;
    while (true) {
        // Empty segments are kept: "/x/" gives "", "x", "", and "a//b" gives "a", "", "b".
        const qsizetype slash = path.indexOf('/', from);
        const QByteArrayView raw = path.sliced(from, (slash < 0 ? path.size() : slash) - from);
        // Decoding after splitting keeps a %2F inside its segment. The decoded bytes are read as
        // UTF-8.
        segments.append(QString::fromUtf8(QByteArray::fromPercentEncoding(raw.toByteArray())));
        if (slash < 0)
            return segments;
        from = slash + 1;
    }
}

std::optional<PathMatch> matchPath(QByteArrayView pattern, const QStringList& segments)
{
    PathMatch match;
    qsizetype from = 0;
    for (qsizetype index = 0;; ++index) {
        const qsizetype slash = pattern.indexOf('/', from);
        const QByteArrayView part = pattern.sliced(from, (slash < 0 ? pattern.size() : slash) - from);
        // The pattern has more segments than the path, so there is no match.
        if (index >= segments.size())
            return std::nullopt;
        const QString& segment = segments[index];

        const qsizetype brace = part.indexOf('{');
        // The literal is what precedes '{', or the whole part when there is none. For example,
        // "accounts:{verb...}" gives "accounts:".
        const QLatin1StringView literal(brace < 0 ? part : part.first(brace));
        if (brace < 0) {
            if (segment != literal)
                return std::nullopt;
        } else {
            if (!segment.startsWith(literal))
                return std::nullopt;
            const QString remainder = segment.sliced(literal.size());
            // A "...}" placeholder ends matching at once. Against "", "x", "a", "b", the pattern
            // "/x/{p...}" gives rest "a", "b".
            if (part.endsWith("...}")) {
                match.rest.append(remainder);
                for (qsizetype later = index + 1; later < segments.size(); ++later)
                    match.rest.append(segments[later]);
                return match;
            }
            match.values.append(remainder);
        }

        if (slash < 0)
            return index + 1 == segments.size() ? std::optional(match) : std::nullopt;
        from = slash + 1;
    }
}

} // namespace cv::localcloud
