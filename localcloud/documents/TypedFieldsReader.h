// Typed fields into the commit path's tree: a write's, checked and normalised the way the
// hosted service reads them, or a stored document's, only rebuilt.
#pragma once

#include "documents/TypedFields.h"

#include <QByteArrayView>
#include <QCborMap>
#include <QString>

#include <optional>

namespace cv::localcloud {

// Checks every value (one known member of the right shape, no array directly in an array,
// field names non-empty and within the length limit, nothing nested deeper than the
// nesting limit) and normalises it, e.g. {"integerValue":"007"} to {"integerValue":"7"}.
// Nothing, and the message, when a value is refused.
std::optional<TypedFields> readWrittenFields(const QCborMap& fields, QString* error);

// Fields this service stored; nothing when the text is not such an object.
std::optional<TypedFields> readStoredFields(QByteArrayView json);

} // namespace cv::localcloud
