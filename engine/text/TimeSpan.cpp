/*
 * Converts durations between tick counts, separate time fields and text. Parse first cuts the
 * trimmed text into numbers and the separators after them, then lets the sequence of separators
 * choose which number is which field. ToTicks checks the field ranges and joins them into signed
 * ticks, and a final false from it becomes an OverflowError. ToString splits the ticks the other
 * way.
 */
#include "engine/text/TimeSpan.h"

#include <cstdio>
#include <limits>
#include <vector>

#include "engine/text/Errors.h"
#include "engine/text/Numbers.h"

namespace engine {
namespace {

// Whole days that fit the largest 64-bit tick count; the hours beyond them are caught by the limit
// on the total.
constexpr std::int64_t kMaxDays = 10'675'199;

[[noreturn]] void FailFormat(std::string_view text) {
    throw FormatError("String " + QuoteForMessage(text) +
                      " was not recognized as a valid TimeSpan.");
}

[[noreturn]] void FailOverflow(std::string_view text) {
    throw OverflowError("The TimeSpan " + QuoteForMessage(text) +
                        " could not be parsed because at least one of the numeric components is "
                        "out of range or contains too many digits.");
}

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

struct Token {
    std::uint64_t value = 0;  // saturates far above any valid field
    int digits = 0;
    char separator = '\0';  // the character after the number ('\0' at the end)
};

// Magnitude in ticks of the fields, or false when it is beyond the range of the sign.
bool ToTicks(bool negative, std::uint64_t days, std::uint64_t hours, std::uint64_t minutes,
             std::uint64_t seconds, std::uint64_t fraction, std::int64_t& ticks) {
    if (days > static_cast<std::uint64_t>(kMaxDays) || hours > 23 || minutes > 59 || seconds > 59) {
        return false;
    }
    // days <= kMaxDays keeps the magnitude below 2^64 ticks.
    const std::uint64_t total =
        ((days * 86'400 + hours * 3600 + minutes * 60 + seconds) * 10'000'000u) + fraction;
    // The negative side reaches one tick further, to 2^63, which the unsigned subtraction below
    // turns into the bit pattern of the minimum.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (total > limit) {
        // On failure ticks stays untouched, so Parse can try a second reading.
        return false;
    }
    ticks = negative ? static_cast<std::int64_t>(std::uint64_t{0} - total)
                     : static_cast<std::int64_t>(total);
    return true;
}

}  // namespace

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Fields may be negative or exceed their unit: 25 hours gives 1 day and 1 hour. The 64-bit
    // operands keep this sum exact for all int values, so only the multiplication below can
    // overflow.
    const std::int64_t totalMilliseconds =
        (static_cast<std::int64_t>(days) * 86'400 + hours * 3600LL + minutes * 60LL + seconds) *
            1000 +
        milliseconds;
    if (__builtin_mul_overflow(totalMilliseconds, TicksPerMillisecond, &_ticks)) {
        throw OverflowError("TimeSpan overflowed because the duration is too long.");
    }
}

std::string TimeSpan::ToString() const {
    const bool negative = _ticks < 0;
    // Unsigned negation gives 2^63 for the minimum, which has no positive counterpart in 64 signed
    // bits.
    const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(_ticks)
                                             : static_cast<std::uint64_t>(_ticks);
    const std::uint64_t days = magnitude / TicksPerDay;
    // 937845000000 ticks are 1 day and a rest of 73845000000: 2 hours, 123 % 60 = 3 minutes, 7384
    // % 60 = 4 seconds and a fraction of 5000000, written "1.02:03:04.5000000".
    const std::uint64_t rest = magnitude % TicksPerDay;
    const auto hours = static_cast<unsigned>(rest / TicksPerHour);
    const auto minutes = static_cast<unsigned>(rest / TicksPerMinute % 60);
    const auto seconds = static_cast<unsigned>(rest / TicksPerSecond % 60);
    const auto fraction = static_cast<unsigned>(rest % TicksPerSecond);
    std::string out = negative ? "-" : "";
    if (days > 0) {
        out += std::to_string(days) + ".";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", hours, minutes, seconds);
    out += buffer;
    if (fraction != 0) {
        std::snprintf(buffer, sizeof buffer, ".%07u", fraction);
        out += buffer;
    }
    return out;
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    std::size_t pos = 0;
    std::size_t end = text.size();
    while (pos < end && IsWhite(text[pos])) {
        ++pos;
    }
    while (end > pos && IsWhite(text[end - 1])) {
        --end;
    }
    bool negative = false;
    if (pos < end && text[pos] == '-') {
        negative = true;
        ++pos;
    }
    // Numbers and the separators between them: at most five numbers (d.h:m:s.f).
    std::vector<Token> tokens;
    while (true) {
        // A number must start here, which rejects empty text, a minus followed by a blank, doubled
        // separators and a sixth number.
        if (tokens.size() == 5 || pos >= end || text[pos] < '0' || text[pos] > '9') {
            FailFormat(text);
        }
        Token t;
        while (pos < end && text[pos] >= '0' && text[pos] <= '9') {
            // From 10^15 on the value stops growing instead of wrapping and is still out of range
            // for every field; digits keeps counting for the fraction check.
            if (t.value < 1'000'000'000'000'000ULL) {
                t.value = t.value * 10 + static_cast<unsigned>(text[pos] - '0');
            }
            ++t.digits;
            ++pos;
        }
        if (pos < end) {
            t.separator = text[pos];
            if (t.separator != ':' && t.separator != '.') {
                FailFormat(text);
            }
            ++pos;
        }
        tokens.push_back(t);
        if (pos >= end) {
            if (t.separator != '\0') {
                FailFormat(text);  // a separator at the end
            }
            break;
        }
    }
    // The pattern of separators decides the fields.
    std::string pattern;
    // "1.02:03:04.5" gives the pattern ".::."; the last number has no separator.
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        pattern += tokens[i].separator;
    }
    auto fraction = [&](const Token& t) -> std::uint64_t {
        if (t.digits > 7) {
            FailOverflow(text);
        }
        std::uint64_t f = t.value;
        // Scales to seven digits: "05" has value 5 and two digits, so five steps give 500000
        // ticks, 0.05 seconds.
        for (int i = t.digits; i < 7; ++i) {
            f *= 10;
        }
        return f;
    };
    auto v = [&](std::size_t i) { return tokens[i].value; };
    std::int64_t ticks = 0;
    bool ok = false;
    if (pattern.empty()) {
        ok = ToTicks(negative, v(0), 0, 0, 0, 0, ticks);
    } else if (pattern == ":") {
        ok = ToTicks(negative, 0, v(0), v(1), 0, 0, ticks);
    } else if (pattern == "::") {
        ok = ToTicks(negative, 0, v(0), v(1), v(2), 0, ticks);
        // "24:00:00" fails as hours, minutes and seconds and reads as 24 days; "24:30:00" fails
        // both readings, as 30 is no hour, and ends in OverflowError.
        if (!ok && v(0) > 23 && v(1) <= 23 && v(2) <= 59) {
            ok = ToTicks(negative, v(0), v(1), v(2), 0, 0, ticks);
        }
    } else if (pattern == "::.") {
        ok = ToTicks(negative, 0, v(0), v(1), v(2), fraction(tokens[3]), ticks);
    } else if (pattern == ".:") {
        ok = ToTicks(negative, v(0), v(1), v(2), 0, 0, ticks);
    } else if (pattern == ".::" || pattern == ":::") {
        ok = ToTicks(negative, v(0), v(1), v(2), v(3), 0, ticks);
    } else if (pattern == ".::." || pattern == ":::.") {
        ok = ToTicks(negative, v(0), v(1), v(2), v(3), fraction(tokens[4]), ticks);
    } else {
        // Reached by separator orders with no field layout, such as "1.5" or "1:2.5".
        FailFormat(text);
    }
    if (!ok) {
        FailOverflow(text);
    }
    return TimeSpan(ticks);
}

}  // namespace engine
