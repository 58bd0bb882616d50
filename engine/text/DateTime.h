#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A calendar date and time of day, counted in ticks of 100 ns since 0001-01-01 00:00:00 of the
// proleptic Gregorian calendar (year 1 to 9999). It carries no time zone: Now() gives the local
// wall-clock time. The default value is the zero date-time (year 1, January 1, 00:00:00).
class DateTime {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = TicksPerSecond * 86'400;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    // Raises OverflowError when the ticks are outside year 1 to 9999.
    explicit DateTime(std::int64_t ticks);
    // Raises OverflowError for fields outside their ranges (a day past the month's end included).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0);

    static DateTime Now();

    std::int64_t Ticks() const { return _ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;

    // The invariant-culture default text: MM/dd/yyyy HH:mm:ss (24-hour clock, whole seconds).
    std::string ToString() const;

    // The invariant culture's lenient reader. Accepts, with white space around and between the
    // parts: a date M/d/yyyy (also with '-' or '.') or yyyy-M-d (also with '/'), optionally
    // followed (after blanks or a 'T') by a time H:mm, H:mm:ss or H:mm:ss.fffffff and an optional
    // AM or PM. Anything else, and dates or times that do not exist, raise FormatError.
    static DateTime Parse(std::string_view text);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    friend constexpr bool operator==(DateTime a, DateTime b) { return a._ticks == b._ticks; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a._ticks <=> b._ticks; }

private:
    struct Civil {
        int year;
        int month;
        int day;
    };
    Civil Date() const;

    std::int64_t _ticks = 0;
};

}  // namespace engine
