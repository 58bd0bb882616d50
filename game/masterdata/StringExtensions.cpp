/*
 * Turns the text of a table cell into a vector or a list of strings. Both vector readers strip
 * parentheses, split the rest at commas and check the number of parts before a single part is
 * parsed as a float.
 */
#include "game/masterdata/StringExtensions.h"

#include "engine/core/Log.h"
#include "engine/text/Numbers.h"

namespace game {
namespace {

// Strips by character, not in pairs, so "((1,2" also gives "1" and "2". A blank before the first
// parenthesis stops the stripping there.
std::vector<std::string> VectorParts(std::string_view self) {
    while (!self.empty() && (self.front() == '(' || self.front() == ')')) {
        self.remove_prefix(1);
    }
    while (!self.empty() && (self.back() == '(' || self.back() == ')')) {
        self.remove_suffix(1);
    }
    return StringExtensions::ToSplitCommaValues(self);
}

}  // namespace

engine::Vector2 StringExtensions::ToVector2(std::string_view self) {
    const std::vector<std::string> parts = VectorParts(self);
    if (parts.size() != 2) {
        engine::Log::Error("conversion failed");
        return {};
    }
    return {engine::ParseFloat(parts[0]), engine::ParseFloat(parts[1])};
}

engine::Vector3 StringExtensions::ToVector3(std::string_view self) {
    const std::vector<std::string> parts = VectorParts(self);
    if (parts.size() != 3) {
        engine::Log::Error("conversion failed");
        return {};
    }
    return {engine::ParseFloat(parts[0]), engine::ParseFloat(parts[1]),
            engine::ParseFloat(parts[2])};
}

// Gives one part more than there are commas: "1,,2" gives "1", "" and "2", and an empty text gives
// one empty part.
std::vector<std::string> StringExtensions::ToSplitCommaValues(std::string_view self) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = self.find(',', start);
        if (comma == std::string_view::npos) {
            parts.emplace_back(self.substr(start));
            return parts;
        }
        parts.emplace_back(self.substr(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace game
