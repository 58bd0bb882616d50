/*
 * Checks number parsing and formatting against tables of inputs and expected results. Integer text
 * goes through ParseInt32 and ParseInt64 and float text through ParseFloat; a failure must come
 * out as FormatError when the text is not a number and as OverflowError when the number does not
 * fit. The NaN test joins both directions by parsing what FormatFloat has written.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/text/Errors.h"
#include "engine/text/Numbers.h"

namespace engine {
namespace {

using namespace std::string_view_literals;

TEST(ParseInt32, AcceptsThePlatformsIntegerForms) {
    // The rows holding a NUL need the sv suffix, because a view made from a plain literal would
    // stop at the first NUL and test just "12".
    const std::pair<std::string_view, std::int32_t> cases[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"+7", 7},
        {"007", 7},
        {"-0", 0},
        {" \t12\r\n", 12},
        {"12\0\0"sv, 12},
        {"12 \0"sv, 12},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ParseInt32(text), value) << QuoteForMessage(text);
    }
}

TEST(ParseInt32, RejectsOtherTextAsFormatErrors) {
    // "12\0 " fails where "12 \0" is accepted: NULs may follow trailing blanks, but no blank may
    // follow a NUL.
    for (const std::string_view bad :
         {""sv, " "sv, "-"sv, "0x1F"sv, "1.0"sv, "1,000"sv, "1e3"sv, "- 1"sv, "+-1"sv, "1 2"sv,
          "\xEF\xBC\x91"sv, "abc"sv, "12\0 "sv}) {
        EXPECT_THROW(ParseInt32(bad), FormatError) << QuoteForMessage(bad);
    }
}

TEST(ParseInt32, ReportsOutOfRangeValuesAsOverflow) {
    // The range is lopsided: -2147483648 fits, while 2147483648 is one too many. The long row of
    // nines exceeds 64 bits too, so going through a wider integer is no way out.
    for (const std::string_view big : {"2147483648", "-2147483649", "99999999999999999999999"}) {
        EXPECT_THROW(ParseInt32(big), OverflowError) << big;
    }
    EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ParseInt64("-0"), 0);
    EXPECT_THROW(ParseInt64("9223372036854775808"), OverflowError);
}

TEST(ParseInt32, ErrorNamesTheText) {
    try {
        ParseInt32("abc");
        // Reached only if ParseInt32 returned without throwing.
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "\"abc\" is not an integer");
    }
}

TEST(ParseFloat, AcceptsTheInvariantFloatForms) {
    // Commas are dropped without checking group sizes, so "1,5" is 15 and not 1.5. A value too
    // small for a float, such as 1e-50, quietly becomes 0, unlike one too large.
    const std::pair<std::string_view, float> cases[] = {
        {"1.5", 1.5f},
        {" -2 ", -2.0f},
        {"1,5", 15.0f},
        {"1,000.25", 1000.25f},
        {"1e3", 1000.0f},
        {"2.5E-1", 0.25f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"+3", 3.0f},
        {"1e-50", 0.0f},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"7\0"sv, 7.0f},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ParseFloat(text), value) << QuoteForMessage(text);
    }
    // Needs signbit, since -0.0f compares equal to 0.0f and EXPECT_EQ would miss a kept sign.
    EXPECT_FALSE(std::signbit(ParseFloat("-0")));
    EXPECT_TRUE(std::isinf(ParseFloat("-Infinity")));
}

TEST(ParseFloat, NaNHasThePlatformsBitsThroughTextAndBack) {
    // Compares bits because a NaN is unequal even to itself.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ParseFloat("NaN")), 0xFFC00000u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ParseFloat(" NaN\t")), 0xFFC00000u);
    // Every NaN, whatever its sign or payload, formats as "NaN" and reads back as the platform's.
    for (const std::uint32_t bits : {0xFFC00000u, 0x7FC00000u, 0x7F800001u, 0xFFFFFFFFu}) {
        const float nan = std::bit_cast<float>(bits);
        EXPECT_EQ(FormatFloat(nan), "NaN") << std::hex << bits;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ParseFloat(FormatFloat(nan))), 0xFFC00000u);
    }
    EXPECT_EQ(FormatDouble(-std::numeric_limits<double>::quiet_NaN()), "NaN");
}

TEST(ParseFloat, RejectsOtherTextAndOverflows) {
    for (const std::string_view bad : {""sv, "."sv, ",5"sv, "1e"sv, "1e+"sv, "abc"sv, "1.2.3"sv,
                                       "0x10"sv, "1 2"sv, "- 1"sv, "inf"sv}) {
        EXPECT_THROW(ParseFloat(bad), FormatError) << QuoteForMessage(bad);
    }
    // 1e39 is past the float maximum of about 3.4e38 but fits a double; -1e400 fits neither.
    EXPECT_THROW(ParseFloat("1e39"), OverflowError);
    EXPECT_THROW(ParseFloat("-1e400"), OverflowError);
}

TEST(FormatFloat, UsesSevenSignificantDigits) {
    // 12345678 has eight digits, so it is rounded to seven and takes an exponent, while 1234567
    // stays plain. On the small side the switch falls between 0.0001 and 0.00001. Negative zero
    // loses its sign.
    const std::pair<float, std::string_view> cases[] = {
        {1.0f / 3.0f, "0.3333333"},
        {12345678.0f, "1.234568E+07"},
        {1e-7f, "1E-07"},
        {2.5f, "2.5"},
        {-0.0f, "0"},
        {100.0f, "100"},
        {1234567.0f, "1234567"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {-1.5f, "-1.5"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatFloat(value), text);
    }
    EXPECT_EQ(FormatDouble(2.5), "2.5");
    EXPECT_EQ(FormatDouble(0.1), "0.1");
}

}  // namespace
}  // namespace engine
