// The input record read by --replay: a parsed record keeps its frame order, finite positions and
// real frame times, and writing it out again reads back to the same events and times.
#include <cmath>

#include "FuzzInput.h"
#include "engine/input/InputRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::InputRecordParse parsed =
        engine::ParseInputRecord(fuzz::Text(data, size), "fuzz");
    // After a refusal the loops below therefore run zero times, and both reparses get empty text,
    // which has to parse without an error.
    fuzz::Check(parsed.error.empty() || (parsed.events.empty() && parsed.frameTimes.empty()),
                "a failed parse returns no events");
    // The source name given to the parser must lead the message, followed by a colon.
    fuzz::Check(parsed.error.empty() || parsed.error.starts_with("fuzz:"),
                "errors name the source");
    // Checked after a failed parse as well, so the picture size has to be usable even then.
    // Infinity would pass the >= 1 tests, hence isfinite.
    fuzz::Check(std::isfinite(parsed.picture.x) && std::isfinite(parsed.picture.y) &&
                    parsed.picture.x >= 1.0f && parsed.picture.y >= 1.0f,
                "the picture is a real size (positions are divided by it)");
    std::string written;
    for (std::size_t i = 0; i < parsed.events.size(); ++i) {
        const engine::RecordedInput& e = parsed.events[i];
        // Several events may share a frame: 3, 3, 5 passes and 3, 5, 4 aborts. The i == 0 test
        // comes first so that the first event does not look before the list.
        fuzz::Check(i == 0 || parsed.events[i - 1].frame <= e.frame, "frames never decrease");
        fuzz::Check(std::isfinite(e.pointer.position.x) && std::isfinite(e.pointer.position.y),
                    "positions are finite");
        written += engine::FormatInputRecord(e);
    }
    // Frame times are gathered in a text of their own, apart from the events, so each kind is read
    // back by itself.
    std::string times;
    for (std::size_t i = 0; i < parsed.frameTimes.size(); ++i) {
        const engine::RecordedFrameTime& t = parsed.frameTimes[i];
        fuzz::Check(i == 0 || parsed.frameTimes[i - 1].frame <= t.frame, "frames never decrease");
        fuzz::Check(std::isfinite(t.seconds) && t.seconds >= 0.0 && t.seconds <= 3600.0,
                    "frame times are real durations");
        times += engine::FormatInputRecord(t);
    }
    const engine::InputRecordParse timesAgain = engine::ParseInputRecord(times, "again");
    // Equal counts are settled here because the loop below uses one index for both lists.
    fuzz::Check(
        timesAgain.error.empty() && timesAgain.frameTimes.size() == parsed.frameTimes.size(),
        "written frame times parse");
    for (std::size_t i = 0; i < timesAgain.frameTimes.size(); ++i) {
        // Compared with ==, so the written text must carry enough digits to restore the very same
        // value. NaN, which never equals itself, was ruled out above.
        fuzz::Check(timesAgain.frameTimes[i].frame == parsed.frameTimes[i].frame &&
                        timesAgain.frameTimes[i].seconds == parsed.frameTimes[i].seconds,
                    "frame times read back exactly");
    }
    const engine::InputRecordParse again = engine::ParseInputRecord(written, "again");
    fuzz::Check(again.error.empty(), "a written record parses");
    // Must come before the loop, which indexes both event lists by the size of one.
    fuzz::Check(again.events.size() == parsed.events.size(), "a written record keeps every event");
    for (std::size_t i = 0; i < again.events.size(); ++i) {
        const auto& a = parsed.events[i];
        const auto& b = again.events[i];
        // The positions are compared exactly too, which works because they were found finite
        // above.
        fuzz::Check(a.frame == b.frame && a.kind == b.kind && a.key == b.key &&
                        a.pointer.type == b.pointer.type &&
                        a.pointer.position.x == b.pointer.position.x &&
                        a.pointer.position.y == b.pointer.position.y,
                    "a written record reads back exactly");
    }
    return 0;
}
