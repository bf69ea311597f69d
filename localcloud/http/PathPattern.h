// Path patterns of a route table. A pattern is split on '/' as a path is; each of its
// segments is a literal, or a literal followed by "{name}" (the rest of that segment),
// and the last may end in "{name...}" instead (the rest of the path).
//
//   "/v1/projects/{project}/databases/{database}/documents/{path...}"
//   "/identitytoolkit.googleapis.com/v1/accounts:{verb...}"
#pragma once

#include <QByteArrayView>
#include <QStringList>

#include <optional>

namespace cv::localcloud {

struct PathMatch {
    // What each "{name}" took, in the pattern's order.
    QStringList values;
    // What "{name...}" took: the rest of its segment, then every later segment.
    QStringList rest;
};

// Splits a path on '/' and percent-decodes each segment, so that an encoded '/' stays
// inside its segment. "/a/b" gives "", "a", "b".
QStringList pathSegments(QByteArrayView path);

// Matches a path's segments (as pathSegments gives them) against a pattern.
std::optional<PathMatch> matchPath(QByteArrayView pattern, const QStringList& segments);

} // namespace cv::localcloud
