/*
 * Text helpers that work on single bytes: two fold only A to Z and leave other bytes as they are,
 * and one fills placeholders.
 */
#include "engine/core/StringUtil.h"

namespace engine {

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y) {
            return false;
        }
    }
    return true;
}

// The search runs over the pattern alone and pos steps past the three characters of each hit, so a
// "{0}" inside arg is copied, not replaced again. "a{0}b" with "x" appends "a", "x", then the tail
// "b".
std::string FormatPlaceholder(std::string_view pattern, std::string_view arg) {
    std::string out;
    out.reserve(pattern.size() + arg.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = pattern.find("{0}", pos);
        if (hit == std::string_view::npos) {
            out.append(pattern.substr(pos));
            return out;
        }
        out.append(pattern.substr(pos, hit - pos));
        out.append(arg);
        pos = hit + 3;
    }
}

}  // namespace engine
