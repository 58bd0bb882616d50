#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/PointerEvent.h"

namespace engine {

// The input record format (--record writes it, --replay reads it): UTF-8 text, one event per
// line, in the order the frames consumed them:
//
//   # slingclimb input 1          comment lines start with '#'; blank lines are ignored
//   120 down 270 480              <frame> down|move|up <x> <y>    pointer, screen pixels from the
//   121 move 270.5 500                                            bottom-left corner, y up
//   125 up 270.5 600
//   300 key-down Escape           <frame> key-down|key-up <key name>   (see KeyName)
//   301 key-up Escape
//
// <frame> is the engine's frame number (Time::FrameCount()) of the frame whose input phase
// received the event; frame numbers never decrease. Fields are separated by spaces or tabs.
struct RecordedInput {
    enum class Kind : std::uint8_t { Pointer, KeyDown, KeyUp };
    std::uint64_t frame = 0;
    Kind kind = Kind::Pointer;
    PointerEvent pointer;   // Kind::Pointer
    Key key = Key::Escape;  // Kind::KeyDown / KeyUp
};

struct InputRecordParse {
    std::vector<RecordedInput> events;
    // Empty on success, else "<source>:<line>: <problem>".
    std::string error;
};

// Parses a whole record. `source` names it in the error (the file's path).
InputRecordParse ParseInputRecord(std::string_view text, std::string_view source);

// One line of the format, with its newline.
std::string FormatInputRecord(const RecordedInput& event);

// The first line written to every record.
inline constexpr std::string_view kInputRecordHeader = "# slingclimb input 1\n";

}  // namespace engine
