/*
 * Turns text into integers and floating-point values and back, with no state kept between calls.
 * Both parsing paths trim the text, check it by hand and raise FormatError or OverflowError
 * quoting the untrimmed original. Integers are accumulated digit by digit against a limit picked
 * by sign; floats are rewritten into a clean text that std::from_chars converts, and the sign is
 * put back last. Formatting rounds once with snprintf and then lays out the digits itself.
 */
#include "engine/text/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/text/Errors.h"

namespace engine {
namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Removes leading white space, then trailing NULs, then trailing white space: the platform accepts
// NULs only at the very end of the text, after any trailing white space.
std::string_view TrimNumberText(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) {
        text.remove_prefix(1);
    }
    // The order matters: "7 \0" loses the NUL and then the blank, while "7\0 " keeps its NUL,
    // which the callers then refuse.
    while (!text.empty() && text.back() == '\0') {
        text.remove_suffix(1);
    }
    while (!text.empty() && IsWhite(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

[[noreturn]] void FailFormat(std::string_view text, std::string_view what) {
    throw FormatError(QuoteForMessage(text) + " is not " + std::string(what));
}

// Accumulates the magnitude in the unsigned twin of T, so the smallest value, whose magnitude does
// not fit T, needs no special case.
template <class T>
T ParseInteger(std::string_view original, std::string_view what, std::string_view typeName) {
    std::string_view text = TrimNumberText(original);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        FailFormat(original, what);
    }
    // All characters are checked before any arithmetic, so a long text with a stray letter raises
    // FormatError, not OverflowError.
    for (const char c : text) {
        if (!IsDigit(c)) {
            FailFormat(original, what);
        }
    }
    using U = std::make_unsigned_t<T>;
    // The largest magnitude allowed: for 32 bits 2147483647, or 2147483648 after a minus.
    const U limit = negative ? static_cast<U>(std::numeric_limits<T>::max()) + 1u
                             : static_cast<U>(std::numeric_limits<T>::max());
    U value = 0;
    for (const char c : text) {
        const U digit = static_cast<U>(c - '0');
        // Tests before multiplying, so value never wraps. With limit 2147483647 and value
        // 214748364, digit 7 gives (limit - 7) / 10 = 214748364 and passes, while digit 8 gives
        // 214748363 and throws.
        if (value > (limit - digit) / 10u) {
            throw OverflowError(QuoteForMessage(original) + " is out of range for " +
                                std::string(typeName));
        }
        value = value * 10u + digit;
    }
    if (negative) {
        // Negates in unsigned arithmetic, where 2147483648 wraps to the bit pattern of the 32-bit
        // minimum.
        return static_cast<T>(U{0} - value);
    }
    return static_cast<T>(value);
}

// Checks the float grammar and builds the plain text that std::from_chars reads (no separators,
// no sign). Returns the decimal exponent of the leading significant digit, used to tell overflow
// from underflow when the conversion is out of range.
struct CleanNumber {
    std::string text;
    bool negative = false;
    long long magnitude = 0;
    bool zero = true;
};

// Reads body in one pass with a shared index: integer part, fraction, exponent. Each stage stops
// at the first character it cannot use, and the check for leftovers at the end rejects texts such
// as "1.5f". The original serves only for the message.
CleanNumber CleanFloatText(std::string_view original, std::string_view body) {
    CleanNumber result;
    std::string_view text = body;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        result.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::size_t i = 0;
    long long integerDigits = 0;
    bool anyDigit = false;
    bool leadingZeros = true;
    long long fractionLeadingZeros = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (IsDigit(c)) {
            anyDigit = true;
            if (c != '0' || !leadingZeros) {
                leadingZeros = false;
                result.zero = result.zero && c == '0';
                ++integerDigits;
            }
            result.text += c;
        } else if (c == ',' && anyDigit) {
            // A thousands separator after the first digit; it carries no value.
        } else {
            break;
        }
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        // Digits may be missing on one side of the dot but not on both: "5." and ".5" pass, "."
        // fails on anyDigit.
        result.text += '.';
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            anyDigit = true;
            if (text[i] != '0') {
                result.zero = false;
            }
            if (result.zero && leadingZeros) {
                ++fractionLeadingZeros;
            }
            result.text += text[i];
            ++i;
        }
    }
    if (!anyDigit) {
        FailFormat(original, "a number");
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        result.text += 'e';
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            expNegative = text[i] == '-';
            result.text += text[i];
            ++i;
        }
        if (i >= text.size() || !IsDigit(text[i])) {
            FailFormat(original, "a number");
        }
        while (i < text.size() && IsDigit(text[i])) {
            // Stops growing at ten digits at most, so a very long exponent cannot overflow the
            // counter.
            if (exponent < 1'000'000'000) {
                exponent = exponent * 10 + (text[i] - '0');
            }
            result.text += text[i];
            ++i;
        }
        if (expNegative) {
            exponent = -exponent;
        }
    }
    if (i != text.size()) {
        FailFormat(original, "a number");
    }
    // "1234.5e2" has 4 integer digits, so 4 - 1 + 2 = 5; "0.005e1" has two zeros after the dot, so
    // -(2 + 1) + 1 = -2.
    result.magnitude =
        integerDigits > 0 ? integerDigits - 1 + exponent : -(fractionLeadingZeros + 1) + exponent;
    return result;
}

double ParseFloating(std::string_view original, double maxValue, std::string_view typeName) {
    const std::string_view body = TrimNumberText(original);
    // The three words must match exactly after trimming; "nan" or "+Infinity" goes on to the
    // grammar check and fails there.
    if (body == "Infinity") {
        return std::numeric_limits<double>::infinity();
    }
    if (body == "-Infinity") {
        return -std::numeric_limits<double>::infinity();
    }
    if (body == "NaN") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const CleanNumber clean = CleanFloatText(original, body);
    if (clean.zero) {
        return 0.0;  // "-0" reads as +0
    }
    double value = 0.0;
    const char* first = clean.text.data();
    const char* last = first + clean.text.size();
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars reports too large and too small with the same code and leaves value alone, so the
    // magnitude decides: "1e400" throws, "1e-400" becomes 0.
    if (ec == std::errc::result_out_of_range) {
        if (clean.magnitude >= 0) {
            throw OverflowError(QuoteForMessage(original) + " is out of range for " +
                                std::string(typeName));
        }
        return 0.0;  // underflow reads as zero
    }
    if (ec != std::errc{} || end != last) {
        FailFormat(original, "a number");
    }
    if (std::fabs(value) > maxValue) {
        throw OverflowError(QuoteForMessage(original) + " is out of range for " +
                            std::string(typeName));
    }
    return clean.negative ? -value : value;
}

std::string FormatGeneral(double value, int precision) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    if (value == 0.0) {
        return "0";
    }
    // Round to `precision` significant digits first, then choose the notation from the rounded
    // exponent, as the platform's "G" format does.
    char buffer[64];
    // One digit before the point plus precision - 1 after it. Rounding can raise the exponent:
    // 999999999999999.9 at 15 digits prints as 1.00000000000000e+15 and so comes out as "1E+15".
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
    std::string s = buffer;
    const std::size_t ePos = s.find('e');
    const int exponent = std::stoi(s.substr(ePos + 1));
    std::string mantissa = s.substr(0, ePos);
    const bool negative = mantissa.front() == '-';
    if (negative) {
        mantissa.erase(0, 1);
    }
    std::string digits;
    // Keeps digits only, which drops the decimal point whatever the C locale writes for it.
    for (const char c : mantissa) {
        if (IsDigit(c)) {
            digits += c;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string out = negative ? "-" : "";
    // With precision 7, 1234567 (exponent 6) and 0.0001 (exponent -4) stay plain, while 0.00001
    // becomes "1E-05".
    if (exponent >= precision || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) {
            out += '0';
        }
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
        // 1200 has digits "12" and exponent 3, so two zeros are appended; 12.5 has "125" and
        // exponent 1, so the dot goes after two digits.
        if (digits.size() <= integerDigits) {
            out += digits;
            out.append(integerDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, integerDigits);
            out += '.';
            out += digits.substr(integerDigits);
        }
    }
    return out;
}

}  // namespace

std::int32_t ParseInt32(std::string_view text) {
    return ParseInteger<std::int32_t>(text, "an integer", "a 32-bit integer");
}

std::int64_t ParseInt64(std::string_view text) {
    return ParseInteger<std::int64_t>(text, "an integer", "a 64-bit integer");
}

float ParseFloat(std::string_view text) {
    const double value = ParseFloating(text, std::numeric_limits<double>::max(), "a float");
    if (std::isnan(value)) {
        return kFloatNaN;
    }
    const float narrowed = static_cast<float>(value);
    // The float range is tested after narrowing, as a double slightly above the float maximum may
    // still round down to it. An infinity read from "Infinity" is let through; "1e39" is finite as
    // a double and throws.
    if (std::isinf(narrowed) && !std::isinf(value)) {
        throw OverflowError(QuoteForMessage(text) + " is out of range for a float");
    }
    return narrowed;
}

double ParseDouble(std::string_view text) {
    return ParseFloating(text, std::numeric_limits<double>::max(), "a double");
}

std::string FormatFloat(float value) {
    return FormatGeneral(value, 7);
}
std::string FormatDouble(double value) {
    return FormatGeneral(value, 15);
}
std::string FormatInteger(std::int64_t value) {
    return std::to_string(value);
}

// The limit counts bytes taken from text, not bytes written: a NUL becomes four characters. The
// dots that mark a cut text stand outside the closing quote.
std::string QuoteForMessage(std::string_view text, std::size_t limit) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        // Unsigned, so bytes from 0x80 up, negative where char is signed, are not taken for
        // control characters.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    if (text.size() > limit) {
        out += "...";
    }
    return out;
}

}  // namespace engine
