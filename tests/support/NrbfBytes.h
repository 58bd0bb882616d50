/*
 * Small helpers for tests on binary data: one searches bytes for a text, the other builds bytes
 * from readable hex.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine::testing_nrbf {

inline bool Contains(const std::vector<std::uint8_t>& bytes, std::string_view text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// Bytes from hexadecimal pairs separated by blanks: "0a 0b".
inline std::vector<std::uint8_t> Hex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    std::istringstream in{std::string(text)};
    std::string pair;
    while (in >> pair) {
        // Base 16 turns "0a" into 10. std::stoul throws on a token that does not begin with a
        // number.
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
    }
    return bytes;
}

}  // namespace engine::testing_nrbf
