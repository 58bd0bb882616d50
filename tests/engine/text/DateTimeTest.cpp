/*
 * Checks DateTime's conversions between calendar fields, ticks counted from 0001-01-01, and text.
 * ToString writes one fixed form in whole seconds while Parse reads several looser ones, so a
 * round trip loses any fraction of a second. The constructors report a bad date as OverflowError,
 * Parse as FormatError.
 */
#include <gtest/gtest.h>

#include "engine/text/DateTime.h"
#include "engine/text/Errors.h"

namespace engine {
namespace {

TEST(DateTime, WritesTheInvariantText) {
    EXPECT_EQ(DateTime().ToString(), "01/01/0001 00:00:00");
    EXPECT_EQ(DateTime(2024, 2, 29, 23, 5, 9, 750).ToString(), "02/29/2024 23:05:09");
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59).ToString(), "12/31/9999 23:59:59");
}

TEST(DateTime, KnowsItsFieldsAndTicks) {
    const DateTime d(2000, 3, 1, 13, 14, 15, 16);
    EXPECT_EQ(d.Year(), 2000);
    EXPECT_EQ(d.Month(), 3);
    EXPECT_EQ(d.Day(), 1);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 14);
    EXPECT_EQ(d.Second(), 15);
    EXPECT_EQ(d.Millisecond(), 16);
    // 2000-01-01 is day 730119 since 0001-01-01.
    EXPECT_EQ(DateTime(2000, 1, 1).Ticks(), 730119LL * DateTime::TicksPerDay);
    // The largest tick value lies in the last second of year 9999, so one tick more must throw.
    EXPECT_EQ(DateTime(DateTime::MaxTicks).ToString(), "12/31/9999 23:59:59");
    EXPECT_THROW(DateTime(2023, 2, 29), OverflowError);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), OverflowError);
}

TEST(DateTime, RoundTripsWholeSecondsAndDropsMilliseconds) {
    const DateTime original(2026, 12, 22, 7, 8, 9, 999);
    const DateTime back = DateTime::Parse(original.ToString());
    EXPECT_EQ(back, DateTime(2026, 12, 22, 7, 8, 9));
}

TEST(DateTime, ParsesLenientForms) {
    // A missing time means midnight. The .5 adds 5,000,000 ticks, half of a second's 10,000,000; 3
    // PM becomes hour 15 and 12 am hour 0.
    const std::pair<std::string_view, DateTime> cases[] = {
        {"12/22/2026 22:30:05", DateTime(2026, 12, 22, 22, 30, 5)},
        {"  1/2/2026  3:04 ", DateTime(2026, 1, 2, 3, 4, 0)},
        {"1/2/2026", DateTime(2026, 1, 2)},
        {"2026-01-02T03:04:05", DateTime(2026, 1, 2, 3, 4, 5)},
        {"2026/1/2 3:04:05.5", DateTime(DateTime(2026, 1, 2, 3, 4, 5).Ticks() + 5'000'000)},
        {"1/2/2026 3:04:05 PM", DateTime(2026, 1, 2, 15, 4, 5)},
        {"1/2/2026 12:00:00 am", DateTime(2026, 1, 2, 0, 0, 0)},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(DateTime::Parse(text), expected) << text;
    }
}

TEST(DateTime, RejectsOtherTextAsFormatErrors) {
    // "02/30/2026" has the right shape but names no real day. Hour 13 can't go with PM, an hour
    // needs its minutes, and eight fraction digits are too many.
    for (const std::string_view bad :
         {"", "22.12.2026 22:30:05x", "13/01/2026 00:00:00", "02/30/2026", "1/2/26",
          "1/2/2026 24:00:00", "1/2/2026 10:60", "1/2/2026 13:00 PM", "1/2/2026 10", "tomorrow",
          "1/2/2026 1:2:3.12345678", "0/1/2026", "1/1/0000"}) {
        EXPECT_THROW(DateTime::Parse(bad), FormatError) << bad;
    }
}

TEST(DateTime, NowIsAValidRecentDate) {
    const DateTime now = DateTime::Now();
    EXPECT_GE(now.Year(), 2024);
    // Dividing by TicksPerSecond drops the fraction that the text can't carry.
    EXPECT_EQ(DateTime::Parse(now.ToString()).Ticks() / DateTime::TicksPerSecond,
              now.Ticks() / DateTime::TicksPerSecond);
}

}  // namespace
}  // namespace engine
