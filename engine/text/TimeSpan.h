#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A signed duration in ticks of 100 ns, the full 64-bit range (the minimum is
// -10675199.02:48:05.4775808). The default value is the zero duration.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
    // Raises OverflowError when the total is outside the range.
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static TimeSpan FromMinutes(std::int64_t minutes) { return TimeSpan(minutes * TicksPerMinute); }
    static TimeSpan FromHours(std::int64_t hours) { return TimeSpan(hours * TicksPerHour); }

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const {
        return static_cast<int>(_ticks / TicksPerMillisecond % 1000);
    }
    double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }

    // The constant form [-][d.]hh:mm:ss[.fffffff]: days and their dot only when there are whole
    // days, the seven fraction digits only when the sub-second part is not zero.
    std::string ToString() const;

    // The invariant parser: white space around, an optional '-', then "d", "h:m", "h:m:s",
    // "d.h:m", "d.h:m:s" or "d:h:m:s" (the general form, days set off by a colon), each seconds
    // form with an optional ".f" of one to seven digits. An hour field over 23 in "h:m:s" reads
    // the three fields as days, hours and minutes ("24:00:00" is 24 days). FormatError for text in
    // no such form; OverflowError for hours over 23, minutes or seconds over 59, more than seven
    // fraction digits or a total outside the range.
    static TimeSpan Parse(std::string_view text);

    friend constexpr bool operator==(TimeSpan a, TimeSpan b) { return a._ticks == b._ticks; }
    friend constexpr auto operator<=>(TimeSpan a, TimeSpan b) { return a._ticks <=> b._ticks; }

private:
    std::int64_t _ticks = 0;
};

}  // namespace engine
