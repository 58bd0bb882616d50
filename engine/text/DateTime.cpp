/*
 * Stores a date and time as a count of 100-nanosecond ticks from the start of year 1 and converts
 * it to and from calendar fields and text. The field constructor and Date are inverse calculations
 * over the same table of cumulative days. Parse reads text through a cursor, checks every range
 * itself so that bad text raises FormatError, and then hands the fields to the constructor, which
 * raises OverflowError for bad values.
 */
#include "engine/text/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/text/Errors.h"
#include "engine/text/Numbers.h"

namespace engine {
namespace {

// Entry m - 1 holds the days before month m, and the thirteenth entry holds the whole year, so
// December needs no special case. The second row is for leap years.
constexpr int kCumulativeDays[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

// Counts the leap days of the completed years: for 2001, 2000 * 365 + 500 - 20 + 5 = 730485. Year
// 1 gives 0.
std::int64_t DaysBeforeYear(int year) {
    const std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

[[noreturn]] void FailParse(std::string_view text) {
    throw FormatError("String " + QuoteForMessage(text) +
                      " was not recognized as a valid DateTime.");
}

// A small cursor over the date-time text.
class Cursor {
public:
    explicit Cursor(std::string_view text) : _text(text) {}

    bool AtEnd() const { return _pos >= _text.size(); }
    char Peek() const { return AtEnd() ? '\0' : _text[_pos]; }
    void Skip() { ++_pos; }
    bool SkipSpaces() {
        const std::size_t start = _pos;
        while (!AtEnd() && (Peek() == ' ' || (Peek() >= '\t' && Peek() <= '\r'))) {
            ++_pos;
        }
        return _pos != start;
    }
    bool Accept(char c) {
        // Peek returns a zero character at the end, so the AtEnd test keeps that from matching a
        // real one.
        if (Peek() == c && !AtEnd()) {
            ++_pos;
            return true;
        }
        return false;
    }
    // Reads 1 to `maxDigits` decimal digits; returns the digit count (0 when there are none).
    int Number(int maxDigits, long long& value) {
        int digits = 0;
        value = 0;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
            // One digit too many is reported as -1, not left for the next read, so callers testing
            // for <= 0 reject both missing and overlong numbers.
            if (digits == maxDigits) {
                return -1;
            }
            value = value * 10 + (Peek() - '0');
            ++digits;
            ++_pos;
        }
        return digits;
    }
    // The word must be given in capitals, since only the text is converted. The cursor moves on a
    // full match alone.
    bool AcceptWordIgnoreCase(std::string_view word) {
        if (_text.size() - _pos < word.size()) {
            return false;
        }
        for (std::size_t i = 0; i < word.size(); ++i) {
            char c = _text[_pos + i];
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
            if (c != word[i]) {
                return false;
            }
        }
        _pos += word.size();
        return true;
    }

private:
    std::string_view _text;
    std::size_t _pos = 0;
};

// Year and month are checked before DaysInMonth runs, which keeps its table index within bounds
// and the casts lossless.
bool ValidDate(long long y, long long m, long long d) {
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 &&
           d <= DateTime::DaysInMonth(static_cast<int>(y), static_cast<int>(m));
}

}  // namespace

DateTime::DateTime(std::int64_t ticks) : _ticks(ticks) {
    if (ticks < 0 || ticks > MaxTicks) {
        throw OverflowError("Ticks must be between DateTime.MinValue and DateTime.MaxValue.");
    }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   int millisecond) {
    if (!ValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        throw OverflowError(
            "Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    // For 1 March 2000 this is 730119 + 60 + 1 - 1 = 730180 - 1, or 730179 whole days.
    const std::int64_t days =
        DaysBeforeYear(year) + kCumulativeDays[IsLeapYear(year) ? 1 : 0][month - 1] + day - 1;
    _ticks = days * TicksPerDay +
             ((hour * 3600LL + minute * 60LL + second) * 1000LL + millisecond) * 10'000LL;
}

DateTime DateTime::Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceSecond =
        duration_cast<nanoseconds>(now - system_clock::from_time_t(seconds)).count();
    // The C library may report second 60 for a leap second, which the constructor would refuse, so
    // it becomes 59.
    DateTime result(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
    // The conversion to time_t may round up, making the difference negative; the fraction is then
    // dropped. Otherwise nanoseconds divided by 100 give ticks.
    if (sinceSecond > 0 && sinceSecond < 1'000'000'000) {
        result._ticks += sinceSecond / 100;
    }
    return result;
}

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    const int* table = kCumulativeDays[IsLeapYear(year) ? 1 : 0];
    return table[month] - table[month - 1];
}

DateTime::Civil DateTime::Date() const {
    // Count whole 400-, 100-, 4- and 1-year periods, as the Gregorian calendar repeats them.
    std::int64_t n = _ticks / TicksPerDay;
    const std::int64_t y400 = n / 146097;
    n -= y400 * 146097;
    std::int64_t y100 = n / 36524;
    // The last day of a 400-year cycle has n = 146096, and 146096 / 36524 is 4, although the cycle
    // has centuries 0 to 3. Capping at 3 keeps that day in its own year, as the cap on y1 does for
    // day 366 of a leap year.
    if (y100 == 4) {
        y100 = 3;
    }
    n -= y100 * 36524;
    const std::int64_t y4 = n / 1461;
    n -= y4 * 1461;
    std::int64_t y1 = n / 365;
    if (y1 == 4) {
        y1 = 3;
    }
    n -= y1 * 365;
    const int year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const int* table = kCumulativeDays[IsLeapYear(year) ? 1 : 0];
    int month = 1;
    // n is now the zero-based day of the year. In a leap year, 59 is not below 31 but is below 60,
    // so the month is 2 and the day 59 - 31 + 1 = 29.
    while (n >= table[month]) {
        ++month;
    }
    return {year, month, static_cast<int>(n - table[month - 1] + 1)};
}

int DateTime::Year() const {
    return Date().year;
}
int DateTime::Month() const {
    return Date().month;
}
int DateTime::Day() const {
    return Date().day;
}
int DateTime::Hour() const {
    return static_cast<int>(_ticks / (TicksPerSecond * 3600) % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(_ticks / (TicksPerSecond * 60) % 60);
}
int DateTime::Second() const {
    return static_cast<int>(_ticks / TicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(_ticks / 10'000 % 1000);
}

// Writes month first on a 24-hour clock. Fractions of a second are left out, so parsing the result
// does not restore them.
std::string DateTime::ToString() const {
    const Civil d = Date();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", d.month, d.day, d.year,
                  Hour(), Minute(), Second());
    return buffer;
}

// Accepts year-month-day or month-day-year, told apart by whether the first number has four
// digits. The separator may be a slash, dash or dot, but both must be the same. A date without a
// time means midnight.
DateTime DateTime::Parse(std::string_view text) {
    Cursor c(text);
    c.SkipSpaces();
    long long first = 0;
    const int firstDigits = c.Number(4, first);
    if (firstDigits <= 0) {
        FailParse(text);
    }
    const char separator = c.Peek();
    if (separator != '/' && separator != '-' && separator != '.') {
        FailParse(text);
    }
    c.Skip();
    long long second = 0;
    long long third = 0;
    if (c.Number(2, second) <= 0 || !c.Accept(separator)) {
        FailParse(text);
    }
    long long year = 0;
    long long month = 0;
    long long day = 0;
    if (firstDigits == 4) {
        year = first;
        month = second;
        if (c.Number(2, third) <= 0) {
            FailParse(text);
        }
        day = third;
    } else {
        // Here the first number is a month, so three digits are refused, and the year must have
        // exactly four.
        if (firstDigits > 2 || c.Number(4, third) != 4) {
            FailParse(text);
        }
        month = first;
        day = second;
        year = third;
    }
    if (!ValidDate(year, month, day)) {
        FailParse(text);
    }
    long long hour = 0;
    long long minute = 0;
    long long secondOfMinute = 0;
    long long fractionTicks = 0;
    const bool spaced = c.SkipSpaces();
    if (!c.AtEnd()) {
        // The time follows either white space or a T, not both.
        if (!spaced && !c.Accept('T')) {
            FailParse(text);
        }
        if (c.Number(2, hour) <= 0 || !c.Accept(':') || c.Number(2, minute) <= 0) {
            FailParse(text);
        }
        if (c.Accept(':')) {
            if (c.Number(2, secondOfMinute) <= 0) {
                FailParse(text);
            }
            if (c.Accept('.')) {
                long long fraction = 0;
                const int digits = c.Number(7, fraction);
                if (digits <= 0) {
                    FailParse(text);
                }
                // Scales the fraction to seven digits, which are ticks: ".5" is read as 5 and
                // becomes 5,000,000.
                for (int i = digits; i < 7; ++i) {
                    fraction *= 10;
                }
                fractionTicks = fraction;
            }
        }
        c.SkipSpaces();
        const bool am = c.AcceptWordIgnoreCase("AM");
        const bool pm = !am && c.AcceptWordIgnoreCase("PM");
        if (am || pm) {
            if (hour < 1 || hour > 12) {
                FailParse(text);
            }
            // The remainder turns 12 into 0 first, so 12 AM is 0, 12 PM is 12 and 3 PM is 15.
            hour = (hour % 12) + (pm ? 12 : 0);
        }
        c.SkipSpaces();
        // Nothing may follow the time, so a zone suffix such as Z is refused.
        if (!c.AtEnd() || hour > 23 || minute > 59 || secondOfMinute > 59) {
            FailParse(text);
        }
    }
    DateTime result(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                    static_cast<int>(hour), static_cast<int>(minute),
                    static_cast<int>(secondOfMinute));
    // Added directly because the constructor's finest unit is a millisecond.
    result._ticks += fractionTicks;
    return result;
}

}  // namespace engine
