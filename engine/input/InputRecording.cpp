/*
 * Reads and writes recorded input as text, one event or frame time per line, with an optional
 * version comment and picture size. ParseInputRecord cuts the text into lines and hands each to
 * CheckVersion, ParsePicture or ParseLine, which return a problem as text or an empty string when
 * all is well. The first problem ends the parse. The Format functions write the same grammar, so a
 * change on one side needs its match on the other.
 */
#include "engine/input/InputRecording.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// Positions beyond this are not screen pixels of any display.
constexpr float kMaxCoordinate = 1e6f;
// ParseLine's message spells this limit out as 10^12; change both together.
constexpr std::uint64_t kMaxFrame = 1'000'000'000'000ull;
// The newest version of the format this reader knows, and the line that names a version.
constexpr int kVersion = 3;
// Shared by the reader and the header writer. It ends in a space so that the version number
// follows at once.
constexpr std::string_view kVersionLine = "# slingclimb input ";
// A picture side beyond this is no screen's.
constexpr float kMaxPictureSide = 16384.0f;
// A frame longer than this is no frame (the engine takes at most a third of a second anyway).
constexpr double kMaxFrameSeconds = 3600.0;

// Splits at runs of spaces and tabs and never returns an empty field: "12  down 3 4" gives four.
// The fields are views into the line, so its text must outlive them.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            out.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

// The whole field must be digits: the end check refuses "12x", and from_chars itself refuses a
// sign, a leading space or a number too large for 64 bits.
bool ParseFrame(std::string_view text, std::uint64_t& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out <= kMaxFrame;
}

bool ParseCoordinate(std::string_view text, float& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars also reads "inf" and "nan" as numbers, hence the finite check.
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out) &&
           std::fabs(out) <= kMaxCoordinate;
}

// Makes text from the record fit for a one-line message: control characters become '?', and
// anything past 40 bytes is cut and marked with dots.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string out;
    for (const char c : text.substr(0, kShown)) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed, and UTF-8
        // text would turn into question marks.
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    }
    return "'" + out + (text.size() > kShown ? "...'" : "'");
}

// Checks the version a "# slingclimb input N" comment names (other comments pass); returns the
// problem or "".
std::string CheckVersion(std::string_view comment) {
    if (!comment.starts_with(kVersionLine)) {
        return {};
    }
    const std::string_view number = comment.substr(kVersionLine.size());
    int version = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), version);
    // The number must end the line: "3" passes, while "3 " with a trailing space, "3.1" and "0" do
    // not.
    if (ec != std::errc() || ptr != number.data() + number.size() || version < 1) {
        return "the format version " + Quoted(number) + " is not a whole number";
    }
    // A newer record is refused outright, because its lines could mean something this parser does
    // not know.
    if (version > kVersion) {
        return "the record is in format version " + std::to_string(version) +
               ", newer than this game reads (1 to " + std::to_string(kVersion) + ")";
    }
    return {};
}

// Parses the fields of a "picture <width> <height>" line; returns the problem or "".
std::string ParsePicture(const std::vector<std::string_view>& f, Vector2& out) {
    Vector2 size;
    if (f.size() != 3 || !ParseCoordinate(f[1], size.x) || !ParseCoordinate(f[2], size.y) ||
        size.x < 1.0f || size.y < 1.0f || size.x > kMaxPictureSide || size.y > kMaxPictureSide) {
        return "expected 'picture <width> <height>' with sides from 1 to 16384";
    }
    out = size;  // only a whole, valid size replaces the reference picture
    return {};
}

bool ParseSeconds(std::string_view text, double& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out) &&
           out >= 0.0 && out <= kMaxFrameSeconds;
}

// Parses one non-empty, non-comment line into `out` or, for a frame time, `time` (then
// `isTime` is set); returns the problem or "".
std::string ParseLine(std::string_view line, std::uint64_t previousFrame, RecordedInput& out,
                      RecordedFrameTime& time, bool& isTime) {
    const std::vector<std::string_view> f = Fields(line);
    // Both f[0] and f[1] are read below, so a line needs at least two fields.
    if (f.size() < 2) {
        return "expected '<frame> <event> ...', found " + Quoted(line);
    }
    if (!ParseFrame(f[0], out.frame)) {
        return "the frame number " + Quoted(f[0]) + " is not a whole number from 0 to 10^12";
    }
    // An equal frame number is fine, as several events can fall in one frame; only going back is
    // an error.
    if (out.frame < previousFrame) {
        return "frame " + std::to_string(out.frame) + " comes after frame " +
               std::to_string(previousFrame);
    }
    const std::string_view kind = f[1];
    if (kind == "time") {
        if (f.size() != 3 || !ParseSeconds(f[2], time.seconds)) {
            return "a frame time needs exactly one number of seconds from 0 to 3600";
        }
        // The frame was parsed into `out` for either kind of line; for a time it is copied over
        // and the caller ignores `out`.
        time.frame = out.frame;
        isTime = true;
        return {};
    }
    if (kind == "down" || kind == "move" || kind == "up") {
        if (f.size() != 4) {
            return "a pointer event needs exactly an x and a y";
        }
        out.kind = RecordedInput::Kind::Pointer;
        out.pointer.type = kind == "down" ? PointerEventType::Down
                           : kind == "up" ? PointerEventType::Up
                                          : PointerEventType::Move;
        if (!ParseCoordinate(f[2], out.pointer.position.x) ||
            !ParseCoordinate(f[3], out.pointer.position.y)) {
            return "the position " + Quoted(std::string(f[2]) + " " + std::string(f[3])) +
                   " is not a pair of pixel coordinates";
        }
        return {};
    }
    if (kind == "key-down" || kind == "key-up") {
        if (f.size() != 3) {
            return "a key event needs exactly one key name";
        }
        const auto key = KeyFromName(f[2]);
        if (!key) {
            return "unknown key " + Quoted(f[2]);
        }
        out.kind = kind == "key-down" ? RecordedInput::Kind::KeyDown : RecordedInput::Kind::KeyUp;
        out.key = *key;
        return {};
    }
    return "unknown event " + Quoted(kind) + " (expected down, move, up, key-down, key-up or time)";
}

// ParseCoordinate reads the result back as the very same float, so a replay gets the exact
// positions. For example, 0.1f is written as 0.1.
std::string FormatCoordinate(float v) {
    char buffer[32];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);  // shortest exact form
    return ec == std::errc() ? std::string(buffer, ptr) : "0";
}

}  // namespace

// Callers must look at the error first: a failed parse has no events or times, just like an empty
// text, which is valid. The error starts with the source and line number.
InputRecordParse ParseInputRecord(std::string_view text, std::string_view source) {
    InputRecordParse result;
    std::uint64_t previous = 0;
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        // Steps over the line break. For a last line without one this goes past the end of the
        // text, which ends the loop after that line is handled.
        pos = end + 1;
        // Blank and comment lines count too, so the number in an error matches the one an editor
        // shows.
        ++lineNo;
        // Accepts Windows line ends; a '\r' left in place would become part of the last field and
        // make it invalid.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // A UTF-8 byte order mark would otherwise stick to the first field or hide the '#'.
        if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF")) {
            line.remove_prefix(3);
        }
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            continue;
        }
        std::string problem;
        RecordedInput event;
        RecordedFrameTime time;
        bool isEvent = false;
        bool isTime = false;
        if (line[first] == '#') {
            problem = CheckVersion(line.substr(first));
        } else if (const auto f = Fields(line); f.front() == "picture") {
            // f.front() is valid because the line has a character other than a space or tab. Only
            // events bar a picture line; frame times may come before it.
            if (!result.events.empty()) {
                problem = "the picture size must come before the first event";
            } else {
                problem = ParsePicture(f, result.picture);
            }
        } else {
            problem = ParseLine(line, previous, event, time, isTime);
            isEvent = !isTime;
        }
        if (!problem.empty()) {
            // A record is taken whole or not at all, so a replay cannot run on the part before a
            // mistake.
            result.events.clear();
            result.frameTimes.clear();
            result.error = std::string(source) + ":" + std::to_string(lineNo) + ": " + problem;
            return result;
        }
        if (isEvent) {
            // Events and frame times share one previous frame, so their numbers may not go back
            // across both kinds of line.
            previous = event.frame;
            result.events.push_back(event);
        } else if (isTime) {
            previous = time.frame;
            result.frameTimes.push_back(time);
        }
    }
    return result;
}

// Belongs at the top of a record, since the parser refuses a picture line after an event.
std::string FormatInputRecordHeader() {
    return std::string(kVersionLine) + std::to_string(kVersion) + "\npicture " +
           std::to_string(Screen::DefaultWidth) + " " + std::to_string(Screen::DefaultHeight) +
           "\n";
}

// Gives lines such as "12 time 0.016". The shortest exact form lets the parser get the same double
// back.
std::string FormatInputRecord(const RecordedFrameTime& time) {
    char buffer[32];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, time.seconds);
    return std::to_string(time.frame) + " time " +
           (ec == std::errc() ? std::string(buffer, ptr) : std::string("0")) + "\n";
}

// A press at (360, 640.5) in frame 120 becomes "120 down 360 640.5".
std::string FormatInputRecord(const RecordedInput& event) {
    std::string line = std::to_string(event.frame);
    switch (event.kind) {
        case RecordedInput::Kind::Pointer:
            line += event.pointer.type == PointerEventType::Down ? " down "
                    : event.pointer.type == PointerEventType::Up ? " up "
                                                                 : " move ";
            line += FormatCoordinate(event.pointer.position.x) + " " +
                    FormatCoordinate(event.pointer.position.y);
            break;
        case RecordedInput::Kind::KeyDown:
            // The name must be one KeyFromName knows and hold no spaces, because the parser
            // expects exactly three fields.
            line += " key-down " + std::string(KeyName(event.key));
            break;
        case RecordedInput::Kind::KeyUp:
            line += " key-up " + std::string(KeyName(event.key));
            break;
    }
    return line + "\n";
}

}  // namespace engine
