// Edits on a document's typed fields that keep field order: changed keys stay where they
// are, new keys go to the end. Each costs the length of its path, not the document's size.
#pragma once

#include "documents/TypedFields.h"

#include <QList>
#include <QStringList>

namespace cv::localcloud {

// The value at a path through nested maps, if there is one.
const TypedNode* fieldAt(const TypedFields& fields, const QStringList& path);
// Sets the value at a path, making or replacing the maps on the way.
void setFieldAt(TypedFields& fields, const QStringList& path, TypedNode value);
void removeFieldAt(TypedFields& fields, const QStringList& path);

// A merge: each masked path takes its value from `written`, or is removed when `written`
// has none; every other field keeps its value. Values are moved out of `written`.
void applyMask(TypedFields& document, TypedFields& written, const QList<QStringList>& mask);

} // namespace cv::localcloud
