#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The platform's number parsers and default number texts (invariant culture).
//
// Integers: optional surrounding white space (blank, tab, CR, LF, VT, FF), a leading + or -,
// decimal digits (leading zeros allowed), then optional trailing NUL characters. Anything else
// (hex, a decimal point, separators, exponents, a sign followed by a blank, non-ASCII digits, the
// empty text) raises FormatError; a value outside the type raises OverflowError.
std::int32_t ParseInt32(std::string_view text);
std::int64_t ParseInt64(std::string_view text);

// Floats: white space, a sign, digits with thousands separators (","; "1,5" reads as 15), an
// optional "." fraction, an optional exponent, white space, trailing NULs; also "Infinity",
// "-Infinity" and "NaN". "-0" reads as +0. FormatError for other text, OverflowError when the
// value is beyond the type's range. "NaN" reads as kFloatNaN for floats.
float ParseFloat(std::string_view text);
double ParseDouble(std::string_view text);

// The platform's float NaN, the bit pattern 0xFFC00000 (sign bit set, quiet), which its float
// parser returns for "NaN" and which survives a text round trip bit for bit.
inline const float kFloatNaN = std::bit_cast<float>(std::uint32_t{0xFFC00000u});

// The default texts: 7 significant digits for floats ("0.3333333", "1.234568E+07", "1E-07"),
// 15 for doubles; "Infinity", "-Infinity", "NaN" (for every NaN, whatever its sign and payload);
// negative zero as "0".
std::string FormatFloat(float value);
std::string FormatDouble(double value);

// The default text of an integer: decimal digits, a leading minus for negatives.
std::string FormatInteger(std::int64_t value);

// A short, printable rendering of outside text for error messages: at most `limit` bytes, control
// characters escaped, in double quotes.
std::string QuoteForMessage(std::string_view text, std::size_t limit = 40);

}  // namespace engine
