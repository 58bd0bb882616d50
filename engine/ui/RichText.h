#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

// A stretch of text in one colour; no colour means the label's own colour.
struct TextRun {
    std::string text;
    std::optional<Color> color;
};

// Splits rich text into runs. Understood: <color=NAME>, <color=#RRGGBB>, <color=#RRGGBBAA>
// (the value may be quoted) closed by </color>; tags nest, the innermost colour wins. A tag that
// is not understood, an opening tag that is never closed and a closing tag without an opening one
// are shown as they are written. Adjacent runs of the same colour are merged.
std::vector<TextRun> ParseRichText(std::string_view text);

// The colour of a name ("red", "yellow", ... the usual set of web-like names) or of a hex form
// "#RRGGBB" / "#RRGGBBAA"; nullopt when it is neither.
std::optional<Color> ParseColorValue(std::string_view value);

// The text without its understood tags.
std::string StripRichText(std::string_view text);

}  // namespace engine
