/*
 * Checks Base64Encode and Base64Decode against known pairs, a round trip of all 256 byte values,
 * and text the decoder must skip over or refuse with FormatError.
 */
#include <gtest/gtest.h>

#include "engine/text/Base64.h"
#include "engine/text/Errors.h"

namespace engine {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64Encode(Bytes(plain)), encoded);
        EXPECT_EQ(Base64Decode(encoded), Bytes(plain)) << encoded;
    }
    const std::vector<std::uint8_t> all = [] {
        std::vector<std::uint8_t> v;
        for (int i = 0; i < 256; ++i) {
            v.push_back(static_cast<std::uint8_t>(i));
        }
        return v;
    }();
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}

TEST(Base64, SkipsWhiteSpaceBetweenQuanta) {
    EXPECT_EQ(Base64Decode(" Zm9v\r\nYmFy\t"), Bytes("foobar"));
}

TEST(Base64, RejectsMalformedText) {
    using namespace std::string_view_literals;
    // Padding may stand only at the end, so "Zg==Zg==" fails although each half is valid. The sv
    // suffix keeps the zero byte in "Zg\0=", and the split literal stops \xA4 from taking the
    // following AA as more hex digits.
    for (const std::string_view bad :
         {"Zm9"sv, "Zm9v!"sv, "Zg=a"sv, "Z==="sv, "Zm9v="sv, "Zg==Zg=="sv,
          "\xC3\xA4"
          "AA"sv,
          "Zm-_"sv, "Zg\0="sv}) {
        EXPECT_THROW(Base64Decode(bad), FormatError) << bad;
    }
}

}  // namespace
}  // namespace engine
