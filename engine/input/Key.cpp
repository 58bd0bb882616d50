/*
 * Translates keys to the names used in input records and back, both ways through one table indexed
 * by the enum's value.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {
namespace {

// Entries stand in the order of the Key enum, so index 1 is both Key::Return and "Return". A key
// added to the enum without its name at the same place shifts the later names; too few names still
// compile and leave empty ones at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "Escape", "Return", "Space",  "Backspace", "Tab",    "Up",     "Down",   "Left",   "Right",
    "F1",     "F2",     "F3",     "F4",        "F5",     "F6",     "F7",     "F8",     "F9",
    "F10",    "F11",    "F12",    "A",         "B",      "C",      "D",      "E",      "F",
    "G",      "H",      "I",      "J",         "K",      "L",      "M",      "N",      "O",
    "P",      "Q",      "R",      "S",         "T",      "U",      "V",      "W",      "X",
    "Y",      "Z",      "Digit0", "Digit1",    "Digit2", "Digit3", "Digit4", "Digit5", "Digit6",
    "Digit7", "Digit8", "Digit9",
};

}  // namespace

std::string_view KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kNames.size() ? kNames[index] : std::string_view("?");
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

}  // namespace engine
