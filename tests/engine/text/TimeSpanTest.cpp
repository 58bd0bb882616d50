/*
 * Checks TimeSpan text in both directions. The first table is written with ToString and parsed
 * back to the same span, the second reads shorter forms that are never written, and the last test
 * sorts bad input into FormatError or OverflowError. Expected values are often given in ticks,
 * where one tick is the seventh decimal of a second.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/text/Errors.h"
#include "engine/text/TimeSpan.h"

namespace engine {
namespace {

// The magnitude of kMin is one tick more than kMax, so its text cannot be read by building a
// positive 64-bit count and negating it.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TEST(TimeSpan, WritesTheConstantForm) {
    const std::pair<TimeSpan, std::string_view> cases[] = {
        {TimeSpan(), "00:00:00"},
        {TimeSpan::FromMinutes(90), "01:30:00"},
        {TimeSpan::FromHours(25), "1.01:00:00"},
        {TimeSpan(1, 2, 3, 4), "1.02:03:04"},
        {TimeSpan(0, 0, 0, 1, 500), "00:00:01.5000000"},
        {TimeSpan(1), "00:00:00.0000001"},
        {TimeSpan(-TimeSpan::FromMinutes(90).Ticks()), "-01:30:00"},
        {TimeSpan(kMin), "-10675199.02:48:05.4775808"},
        {TimeSpan(kMax), "10675199.02:48:05.4775807"},
    };
    for (const auto& [span, text] : cases) {
        EXPECT_EQ(span.ToString(), text);
        EXPECT_EQ(TimeSpan::Parse(text), span) << text;
    }
}

TEST(TimeSpan, ParsesTheShortForms) {
    // A lone number is days and two are hours and minutes. Three are hours, minutes and seconds
    // unless the first is no valid hour: "30:5:6" then becomes 30 days, 5 hours, 6 minutes. A
    // leading minus covers the whole span, fraction included.
    const std::pair<std::string_view, TimeSpan> cases[] = {
        {"10", TimeSpan(10, 0, 0, 0)},
        {"1:2:3", TimeSpan(0, 1, 2, 3)},
        {"1:2", TimeSpan(0, 1, 2, 0)},
        {"24:00:00", TimeSpan(24, 0, 0, 0)},
        {"30:5:6", TimeSpan(30, 5, 6, 0)},
        {"2.3:4", TimeSpan(2, 3, 4, 0)},
        {" -1.02:03:04.5 ", TimeSpan(-(TimeSpan(1, 2, 3, 4).Ticks() + 5'000'000))},
        {"00:00:00.1234567", TimeSpan(1'234'567)},
        {"-0", TimeSpan()},
        // Days may also be set off by a colon when hours, minutes and seconds follow.
        {"6:12:14:45", TimeSpan(6, 12, 14, 45)},
        {"-6:12:14:45.3448", TimeSpan(-(TimeSpan(6, 12, 14, 45).Ticks() + 3'448'000))},
    };
    for (const auto& [text, span] : cases) {
        EXPECT_EQ(TimeSpan::Parse(text), span) << text;
    }
}

TEST(TimeSpan, SeparatesFormatAndOverflowErrors) {
    for (const std::string_view bad :
         {"", " ", "-", "1:", ":1", "1::2", "1.2", "1:2:3:4:5", "1.2:3:4.5.6", "1:2:3:4:5.6", "a",
          "1h", "+1", "1 2", "1:2:3.", "--1"}) {
        EXPECT_THROW(TimeSpan::Parse(bad), FormatError) << bad;
    }
    // These have a valid shape but a field out of range. "24:00" gets no second reading as days,
    // as "24:00:00" does, and an eighth decimal is refused, not rounded.
    for (const std::string_view big :
         {"00:60:00", "00:00:60", "1.24:00:00", "00:00:00.12345678", "10675200",
          "10675199.02:48:05.4775808", "24:00", "6:34:14:45", "99999999999999999999999"}) {
        EXPECT_THROW(TimeSpan::Parse(big), OverflowError) << big;
    }
}

}  // namespace
}  // namespace engine
