/*
 * Splits a field path into segments, reading one segment at a time and expecting a dot or the end
 * after each; any malformed input gives nullopt. Example: a.`b.c` gives ["a","b.c"].
 */
#include "documents/FieldPath.h"

namespace cv::localcloud {

namespace {

bool isSimpleStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
}

bool isSimplePart(QChar c)
{
    return isSimpleStart(c) || (c.unicode() >= '0' && c.unicode() <= '9');
}

} // namespace

std::optional<QStringList> parseFieldPath(QStringView path)
{
    QStringList segments;
    qsizetype pos = 0;
    for (;;) {
        QString segment;
        if (pos < path.size() && path[pos] == QLatin1Char('`')) {
            ++pos;
            bool closed = false;
            while (pos < path.size()) {
                const QChar c = path[pos++];
                if (c == QLatin1Char('`')) {
                    closed = true;
                    break;
                }
                if (c == QLatin1Char('\\')) {
                    if (pos >= path.size() || (path[pos] != QLatin1Char('`') && path[pos] != QLatin1Char('\\')))
                        return std::nullopt;
                    segment.append(path[pos++]);
                } else {
                    segment.append(c);
                }
            }
            // An unclosed quote or an empty quoted segment fails.
            if (!closed || segment.isEmpty())
                return std::nullopt;
        } else {
            // An empty path, a trailing dot as in "a.", or a segment starting with a digit fails
            // here.
            if (pos >= path.size() || !isSimpleStart(path[pos]))
                return std::nullopt;
            while (pos < path.size() && isSimplePart(path[pos]))
                segment.append(path[pos++]);
        }
        segments.append(segment);
        if (pos == path.size())
            return segments;
        if (path[pos] != QLatin1Char('.'))
            return std::nullopt;
        ++pos;
    }
}

} // namespace cv::localcloud
