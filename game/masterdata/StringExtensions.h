#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"

namespace game {

// Parsing helpers for texts in master data cells.
class StringExtensions {
public:
    // "(1.5, -2)" -> (1.5, -2): leading and trailing parentheses removed, the rest split at
    // commas, each part read by the float parser (white space allowed; engine::FormatError for a
    // part that is not a number). The wrong number of parts logs "conversion failed" and gives
    // the zero vector.
    static engine::Vector2 ToVector2(std::string_view self);
    static engine::Vector3 ToVector3(std::string_view self);
    // The text split at every comma, nothing trimmed.
    static std::vector<std::string> ToSplitCommaValues(std::string_view self);
};

}  // namespace game
