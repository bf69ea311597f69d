// Edits on a document's typed fields (the REST "fields" object, values still typed) that
// keep field order: changed keys stay where they are, new keys go to the end.
#pragma once

#include <QCborMap>
#include <QCborValue>
#include <QList>
#include <QStringList>

#include <optional>

namespace cv::localcloud {

// The typed value at a path through nested mapValues, if there is one.
std::optional<QCborValue> fieldAt(const QCborMap& fields, const QStringList& path);
// Sets the value at a path, making or replacing the maps on the way.
void setFieldAt(QCborMap& fields, const QStringList& path, const QCborValue& typedValue);
void removeFieldAt(QCborMap& fields, const QStringList& path);

// A write's effect: without a mask the document becomes `written`; with one, each masked
// path takes its value from `written`, or is removed when `written` has none, and every
// other field keeps its value.
QCborMap applyUpdate(const QCborMap& existing, const QCborMap& written, const std::optional<QList<QStringList>>& mask);

} // namespace cv::localcloud
