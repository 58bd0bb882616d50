#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string Base64Encode(std::span<const std::uint8_t> bytes);

// Decodes standard Base64. White space (blank, tab, CR, LF) between characters is skipped, as the
// platform's decoder does; anything else outside the alphabet, a length that is not a multiple of
// four, or padding anywhere but at the end raises FormatError.
std::vector<std::uint8_t> Base64Decode(std::string_view text);

}  // namespace engine
