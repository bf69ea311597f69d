// The document database's limits, after the hosted service's own. Past one, a commit is
// refused whole with 400 INVALID_ARGUMENT naming it; nothing of it is stored.
#pragma once

#include <QtGlobal>

namespace cv::localcloud::limits {

// Writes in one commit.
inline constexpr int kMaxWritesPerCommit = 500;
// Levels of fields: a document's own fields are level 1, the fields of a map (or the
// elements of an array) one level below their holder.
inline constexpr int kMaxNestingLevels = 20;
// Segments of a field path; a path this deep reaches a value at the deepest level.
inline constexpr int kMaxFieldPathSegments = kMaxNestingLevels;
// UTF-8 bytes of a field path as written, and of one field name.
inline constexpr qsizetype kMaxFieldPathBytes = 1500;
inline constexpr qsizetype kMaxFieldNameBytes = 1500;
// Fields and array elements at every level of one document.
inline constexpr qsizetype kMaxValuesPerDocument = 20000;
// A document's fields as stored (their REST JSON form), in bytes.
inline constexpr qsizetype kMaxDocumentBytes = 1024 * 1024;

} // namespace cv::localcloud::limits
