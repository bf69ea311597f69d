/*
 * Formats microseconds since the epoch as UTC text. It converts whole days to a civil date with
 * integer arithmetic and splits the rest of the day into clock fields.
 */
#include "documents/Timestamps.h"

#include <cstdio>

namespace cv::localcloud {

QByteArray rfc3339Micros(qint64 us)
{
    constexpr qint64 kDayUs = 86'400'000'000;
    const qint64 days = us / kDayUs;
    const qint64 inDay = us % kDayUs;
    // Days since the epoch to a civil date (the proleptic Gregorian calendar), counted
    // from 0000-03-01 so that the leap day ends each year.
    const qint64 shifted = days + 719468;
    const qint64 era = shifted / 146097;
    const qint64 dayOfEra = shifted - era * 146097;
    // Example: us 0 gives days 0, dayOfEra 135080, yearOfEra 369, dayOfYear 306 and monthIndex 10,
    // hence day 1, month 1 and year 1970.
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    const qint64 seconds = inDay / 1'000'000;
    char text[40];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%06dZ", year, month, day,
                                     int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60), int(inDay % 1'000'000));
    return QByteArray(text, length);
}

} // namespace cv::localcloud
