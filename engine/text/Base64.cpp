/*
 * Converts bytes to Base64 text and back through one alphabet string and a decode table built from
 * it at compile time. Encoding turns each three bytes into four characters and pads the remainder.
 * Decoding reads the text twice: the first pass validates and counts, and the second relies on
 * that to assemble bytes without further checks.
 */
#include "engine/text/Base64.h"

#include <array>

#include "engine/text/Errors.h"

namespace engine {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int kInvalid = -1;
constexpr int kPad = -2;
constexpr int kSpace = -3;

// Characters of the alphabet map to 0 to 63 and the three markers are negative, so a sign test
// separates data from the rest. Indexing needs an unsigned char, as a plain char may be negative.
constexpr std::array<int, 256> MakeDecodeTable() {
    std::array<int, 256> table{};
    for (int& v : table) {
        v = kInvalid;
    }
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    }
    table['='] = kPad;
    table[' '] = kSpace;
    table['\t'] = kSpace;
    table['\r'] = kSpace;
    table['\n'] = kSpace;
    return table;
}

constexpr std::array<int, 256> kDecode = MakeDecodeTable();

[[noreturn]] void Fail(std::string_view why) {
    throw FormatError("The input is not a valid Base64 string: " + std::string(why) + ".");
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte fills two characters, the second with four zero bits at its end: "M" (77) gives 19
    // and 16, hence "TQ==".
    if (rest == 1) {
        const std::uint32_t v = bytes[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) {
    // First pass: count the significant characters so that the output is sized once and every
    // structural fault is found before anything is allocated.
    std::size_t significant = 0;
    std::size_t padding = 0;
    for (const char c : text) {
        const int v = kDecode[static_cast<unsigned char>(c)];
        if (v == kSpace) {
            continue;
        }
        if (v == kInvalid) {
            Fail("a character outside the Base64 alphabet");
        }
        if (v == kPad) {
            ++padding;
        } else if (padding > 0) {
            Fail("padding in the middle of the text");
        }
        ++significant;
    }
    if (significant % 4 != 0) {
        Fail("its length is not a multiple of four");
    }
    if (padding > 2) {
        Fail("more than two padding characters");
    }
    std::vector<std::uint8_t> out;
    // Any padding implies at least four significant characters here, so this cannot drop below
    // zero. "TQ==" gives 4 / 4 * 3 - 2 = 1.
    out.reserve(significant / 4 * 3 - padding);
    std::uint32_t quantum = 0;
    int count = 0;
    for (const char c : text) {
        const int v = kDecode[static_cast<unsigned char>(c)];
        if (v == kSpace) {
            continue;
        }
        // The only negative value left at this point is padding, which enters as six zero bits.
        quantum = (quantum << 6) | static_cast<std::uint32_t>(v < 0 ? 0 : v);
        if (++count < 4) {
            continue;
        }
        out.push_back(static_cast<std::uint8_t>(quantum >> 16));
        out.push_back(static_cast<std::uint8_t>(quantum >> 8));
        out.push_back(static_cast<std::uint8_t>(quantum));
        quantum = 0;
        count = 0;
    }
    // Cuts off the zero bytes that padding produced in the last group.
    out.resize(significant / 4 * 3 - padding);
    return out;
}

}  // namespace engine
