#pragma once

#include <string>
#include <string_view>

namespace engine {

// ASCII-only case folding: resource paths and tags are ASCII, and locale-dependent folding would
// make lookups differ between machines.
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);

// Replaces each "{0}" in `pattern` with `arg` (the engine's messages use this one placeholder
// form).
std::string FormatPlaceholder(std::string_view pattern, std::string_view arg);

}  // namespace engine
