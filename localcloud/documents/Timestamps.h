// The database's own times as RFC 3339 text in UTC with microseconds, as the hosted
// service writes them ("2026-12-16T07:30:00.123456Z"). Every commit and read writes some,
// so this stays clear of date-time classes and their time-zone lookups.
#pragma once

#include <QByteArray>

namespace cv::localcloud {

// `us`: microseconds since 1970-01-01T00:00:00Z, not before it.
QByteArray rfc3339Micros(qint64 us);

} // namespace cv::localcloud
