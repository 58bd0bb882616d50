#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Key.h"
#include "engine/input/PointerEvent.h"

namespace engine {

// The input record format (--record writes it, --replay reads it): UTF-8 text, one event per
// line, in the order the frames consumed them:
//
//   # slingclimb input 3          the format's version; other comment lines start with '#' and
//                                 blank lines are ignored
//   picture 540 960               the picture the positions are in (before the first event)
//   2 time 0.0171234              <frame> time <seconds>   the frame clock's delta from this frame
//                                 on (until the next such line; 1/60 s before the first)
//   120 down 270 480              <frame> down|move|up <x> <y>    pointer, in the picture's
//   121 move 270.5 500                                            pixels from the bottom-left
//   125 up 270.5 600                                              corner, y up
//   300 key-down Escape           <frame> key-down|key-up <key name>   (see KeyName)
//   301 key-up Escape
//
// Positions are written in the reference picture (the default screen size, whatever the size of
// the window that recorded them) and scaled to the screen that replays them, so that a record
// made in any window replays the same everywhere. A record without a picture line (version 1,
// made before positions were scaled) is in the reference picture too: such records were made
// headless, at the default size. A later version than this reader knows is refused.
//
// <frame> is the engine's frame number (Time::FrameCount()) of the frame whose input phase
// received the event; frame numbers never decrease. Fields are separated by spaces or tabs.
//
// A windowed run's frames take real time, so its record keeps the frame times too (a line
// whenever a frame's delta differs from the one before; a headless run at 1/60 s writes none):
// a replay takes exactly the recorded steps, windowed or headless, and ends in the same state.
// Records of version 1 and 2 have no times: they replay at 1/60 s a frame.
struct RecordedInput {
    enum class Kind : std::uint8_t { Pointer, KeyDown, KeyUp };
    std::uint64_t frame = 0;
    Kind kind = Kind::Pointer;
    PointerEvent pointer;   // Kind::Pointer
    Key key = Key::Escape;  // Kind::KeyDown / KeyUp
};

// A frame time line: from `frame` on, each frame's clock delta is `seconds`.
struct RecordedFrameTime {
    std::uint64_t frame = 0;
    double seconds = 0.0;
};

// The delta of frames before the first frame time line (the headless clock's).
inline constexpr double RecordedDefaultFrameTime = 1.0 / 60.0;

struct InputRecordParse {
    std::vector<RecordedInput> events;
    std::vector<RecordedFrameTime> frameTimes;
    // The picture the pointer positions are in (the reference picture unless the record says).
    Vector2 picture{static_cast<float>(Screen::DefaultWidth),
                    static_cast<float>(Screen::DefaultHeight)};
    // Empty on success, else "<source>:<line>: <problem>".
    std::string error;
};

// Parses a whole record. `source` names it in the error (the file's path).
InputRecordParse ParseInputRecord(std::string_view text, std::string_view source);

// One line of the format, with its newline.
std::string FormatInputRecord(const RecordedInput& event);
std::string FormatInputRecord(const RecordedFrameTime& time);

// The first lines written to every record: the version and the reference picture.
std::string FormatInputRecordHeader();

}  // namespace engine
