/*
 * Checks rfc3339Micros, which writes microseconds since the Unix epoch as UTC text with six
 * fractional digits. The first test uses fixed instants: the epoch, leap days (2000 has one, 2100
 * does not) and the last microsecond of year 9999. The second compares against QDateTime at steps
 * across that whole range.
 */
#include "documents/Timestamps.h"

#include <QDateTime>

#include <gtest/gtest.h>

using cv::localcloud::rfc3339Micros;

namespace {

TEST(Timestamps, WritesUtcWithMicroseconds)
{
    const std::pair<qint64, const char*> cases[] = {
        {0, "1970-01-01T00:00:00.000000Z"},
        {1'797'400'000'000'000, "2026-12-16T05:46:40.000000Z"},
        {1'797'400'000'000'001, "2026-12-16T05:46:40.000001Z"},
        {951'782'400'000'000 - 1, "2000-02-28T23:59:59.999999Z"},
        {951'782'400'000'000, "2000-02-29T00:00:00.000000Z"},
        {4'107'542'400'000'000, "2100-03-01T00:00:00.000000Z"},
        {253'402'300'799'999'999, "9999-12-31T23:59:59.999999Z"},
    };
    for (const auto& [us, text] : cases)
        EXPECT_EQ(rfc3339Micros(us), QByteArray(text)) << us;
}

TEST(Timestamps, AgreesWithTheCalendarAcrossTheYears)
{
    // Steps of a little over 47 days from 1970 to 9999 land on every month and leap day kind.
    for (qint64 us = 0; us < 253'402'300'800'000'000; us += 4'100'000'123'457) {
        // QDateTime keeps only milliseconds, so it supplies the date and time and the six-digit
        // fraction is built separately.
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(us / 1000, Qt::UTC);
        const QByteArray expected = time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
                                    + QByteArray::number(1'000'000 + us % 1'000'000).replace(0, 1, ".") + "Z";
        ASSERT_EQ(rfc3339Micros(us), expected) << us;
    }
}

} // namespace
