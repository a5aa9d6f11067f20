// Local dates and the moments they stand for, across the changes of
// daylight-saving time of two zones.
#include "model/DateTime.h"

#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace karvelo {
namespace {

using test::PlainSeconds;
using test::WallClock;

struct Reading {
    const char* what;
    double local;
    long long utc;    // the moment it stands for
    long long second; // a time that comes twice: its second occurrence (else 0)
    bool skipped = false;
};

void ExpectReadings(const char* zone, std::initializer_list<Reading> readings) {
    const test::ScopedTimeZone inZone(zone);
    for (const Reading& r : readings) {
        SCOPED_TRACE(std::string(zone) + ": " + r.what);
        EXPECT_EQ(InstantOf(r.local), static_cast<double>(r.utc));
        EXPECT_EQ(ToTimeT(r.local), r.utc);
        if (r.second != 0) {
            // Once the clock was read after the first occurrence, the same
            // wall-clock time is the second one; an earlier reading from
            // before (or long after) both leaves it the first.
            EXPECT_EQ(InstantOf(r.local, static_cast<double>(r.utc) + 600),
                      static_cast<double>(r.second));
            EXPECT_EQ(InstantOf(r.local, static_cast<double>(r.utc) - 600),
                      static_cast<double>(r.utc));
            EXPECT_EQ(InstantOf(r.local, static_cast<double>(r.second) + 86400),
                      static_cast<double>(r.utc));
        } else if (!r.skipped) {
            EXPECT_NEAR(FromTimeT(r.utc), r.local, 1e-9) << "back to the wall clock";
        }
    }
}

TEST(DateTime, SkippedAndRepeatedHoursInBerlin) {
    // 31 March 2024: 02:00 CET becomes 03:00 CEST (01:00 UTC); 27 October
    // 2024: 03:00 CEST becomes 02:00 CET (01:00 UTC).
    ExpectReadings(
        "Europe/Berlin",
        {
            {"before the skip", WallClock(2024, 3, 31, 1, 30), PlainSeconds(2024, 3, 31, 0, 30), 0},
            {"inside the skipped hour: the first moment after it", WallClock(2024, 3, 31, 2, 30),
             PlainSeconds(2024, 3, 31, 1, 0), 0, true},
            {"after the skip", WallClock(2024, 3, 31, 3, 30), PlainSeconds(2024, 3, 31, 1, 30), 0},
            {"before the repeat", WallClock(2024, 10, 27, 1, 30),
             PlainSeconds(2024, 10, 26, 23, 30), 0},
            {"inside the repeated hour", WallClock(2024, 10, 27, 2, 30),
             PlainSeconds(2024, 10, 27, 0, 30), PlainSeconds(2024, 10, 27, 1, 30)},
            {"after the repeat", WallClock(2024, 10, 27, 3, 30), PlainSeconds(2024, 10, 27, 2, 30),
             0},
            {"summer", WallClock(2024, 7, 1, 12, 0), PlainSeconds(2024, 7, 1, 10, 0), 0},
        });
}

TEST(DateTime, SkippedAndRepeatedHoursInNewYork) {
    // 10 March 2024: 02:00 EST becomes 03:00 EDT (07:00 UTC); 3 November
    // 2024: 02:00 EDT becomes 01:00 EST (06:00 UTC).
    ExpectReadings(
        "America/New_York",
        {
            {"before the skip", WallClock(2024, 3, 10, 1, 30), PlainSeconds(2024, 3, 10, 6, 30), 0},
            {"inside the skipped hour: the first moment after it", WallClock(2024, 3, 10, 2, 30),
             PlainSeconds(2024, 3, 10, 7, 0), 0, true},
            {"after the skip", WallClock(2024, 3, 10, 3, 30), PlainSeconds(2024, 3, 10, 7, 30), 0},
            {"before the repeat", WallClock(2024, 11, 3, 0, 30), PlainSeconds(2024, 11, 3, 4, 30),
             0},
            {"inside the repeated hour", WallClock(2024, 11, 3, 1, 30),
             PlainSeconds(2024, 11, 3, 5, 30), PlainSeconds(2024, 11, 3, 6, 30)},
            {"after the repeat", WallClock(2024, 11, 3, 2, 30), PlainSeconds(2024, 11, 3, 7, 30),
             0},
        });
}

} // namespace
} // namespace karvelo
