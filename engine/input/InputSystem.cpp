#include "engine/input/InputSystem.h"

#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Room for a frame's worth of events (a touch and a few moves, keys), so that steady play
// queues them without allocating.
constexpr std::size_t kEventsPerFrame = 32;

// A record larger than this is not one of ours (hours of play are a few megabytes).
constexpr std::uintmax_t kMaxRecordBytes = std::uintmax_t{256} * 1024 * 1024;

bool FinitePosition(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// From one picture's pixels to another's (the screen's, a record's).
Vector2 Rescale(Vector2 p, Vector2 from, Vector2 to) {
    return {p.x * to.x / from.x, p.y * to.y / from.y};
}

Vector2 ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Vector2 ReferencePicture() {
    return {static_cast<float>(Screen::DefaultWidth), static_cast<float>(Screen::DefaultHeight)};
}

// The frame clock of a replay: each frame takes the delta the record gives it, whatever the time
// the frame really took, so that a windowed run replays step for step.
class RecordedFrameClock : public FrameClock {
public:
    explicit RecordedFrameClock(std::vector<RecordedFrameTime> times) : _times(std::move(times)) {}
    double NextFrameDelta() override {
        const std::uint64_t frame = Time::FrameCount() + 1;  // the frame about to begin
        while (_next < _times.size() && _times[_next].frame <= frame) {
            _delta = _times[_next++].seconds;
        }
        return _delta;
    }

private:
    std::vector<RecordedFrameTime> _times;
    std::size_t _next = 0;
    double _delta = RecordedDefaultFrameTime;
};

}  // namespace

InputSystem::InputSystem() {
    _pointerQueue.reserve(kEventsPerFrame);
    _taking.reserve(kEventsPerFrame);
    _frameEvents.reserve(kEventsPerFrame);
}

InputSystem::~InputSystem() {
    StopRecording();
}

void InputSystem::QueueKeyEvent(Key key, bool down) {
    if (Index(key) >= _keys.size()) {
        return;
    }
    RecordedInput e;
    e.kind = down ? RecordedInput::Kind::KeyDown : RecordedInput::Kind::KeyUp;
    e.key = key;
    _pointerQueue.push_back(e);
}

void InputSystem::BeginFrame() {
    for (KeyState& k : _keys) {
        k.down = false;
        k.up = false;
    }
    _pointerDown = false;
    _pointerUp = false;
    _frameEvents.clear();

    if (_record) {
        RecordFrameTime();
    }
    _taking.clear();
    _taking.swap(_pointerQueue);
    if (_replaying) {
        _taking.clear();  // the record stands in for the live input
        const std::uint64_t frame = Time::FrameCount();
        while (_replayNext < _replay.size() && _replay[_replayNext].frame <= frame) {
            RecordedInput input = _replay[_replayNext++];
            if (input.kind == RecordedInput::Kind::Pointer) {
                input.pointer.position =
                    Rescale(input.pointer.position, _replayPicture, ScreenSize());
            }
            _taking.push_back(input);
        }
    }
    for (const RecordedInput& input : _taking) {
        Apply(input);
    }
}

void InputSystem::Apply(const RecordedInput& input) {
    RecordedInput taken = input;
    taken.frame = Time::FrameCount();
    switch (input.kind) {
        case RecordedInput::Kind::KeyDown: {
            KeyState& k = _keys[Index(input.key)];
            if (k.held) {
                return;  // key repeat
            }
            k.held = true;
            k.down = true;
            break;
        }
        case RecordedInput::Kind::KeyUp: {
            KeyState& k = _keys[Index(input.key)];
            if (!k.held) {
                return;
            }
            k.held = false;
            k.up = true;
            break;
        }
        case RecordedInput::Kind::Pointer: {
            PointerEvent e = input.pointer;
            if (!FinitePosition(e.position)) {
                return;
            }
            if (e.type == PointerEventType::Down && _pointerPressed) {
                e.type = PointerEventType::Move;  // one touch only
            } else if (e.type == PointerEventType::Up && !_pointerPressed) {
                return;
            }
            _pointerPosition = e.position;
            if (e.type == PointerEventType::Down) {
                _pointerPressed = true;
                _pointerDown = true;
            } else if (e.type == PointerEventType::Up) {
                _pointerPressed = false;
                _pointerUp = true;
            }
            _frameEvents.push_back(e);
            taken.pointer = e;
            break;
        }
    }
    if (_record) {
        if (taken.kind == RecordedInput::Kind::Pointer) {
            taken.pointer.position =
                Rescale(taken.pointer.position, ScreenSize(), ReferencePicture());
        }
        _record->Write(FormatInputRecord(taken));
    }
}

void InputSystem::RecordFrameTime() {
    const double delta = Time::ClockDeltaTime();
    if (delta != _recordedDelta) {
        _recordedDelta = delta;
        _record->Write(FormatInputRecord(RecordedFrameTime{Time::FrameCount(), delta}));
    }
}

bool InputSystem::StartRecording(const std::filesystem::path& path) {
    StopRecording();
    // The record takes its name when the run ends, and only when it was written whole.
    auto out = std::make_unique<FileReplacer>();
    if (!out->Open(path) || !out->Write(FormatInputRecordHeader())) {
        return false;
    }
    _record = std::move(out);
    _recordedDelta = RecordedDefaultFrameTime;
    return true;
}

bool InputSystem::StopRecording() {
    if (!_record) {
        return true;
    }
    const bool written = _record->Commit();
    _record.reset();
    return written;
}

bool InputSystem::StartReplay(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        Log::Error(path.string() + ": cannot read the input record (" + ec.message() + ")");
        return false;
    }
    if (size > kMaxRecordBytes) {
        Log::Error(path.string() + ": the input record is too large (" + std::to_string(size) +
                   " bytes)");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (!in) {
        Log::Error(path.string() + ": cannot read the input record");
        return false;
    }
    InputRecordParse parsed = ParseInputRecord(buffer.str(), path.string());
    if (!parsed.error.empty()) {
        Log::Error(parsed.error);
        return false;
    }
    _replay = std::move(parsed.events);
    _replayPicture = parsed.picture;
    _replayNext = 0;
    _replaying = true;
    // The record's frame times in place of the real ones (1/60 s a frame for a record without).
    if (Engine::Exists()) {
        Engine::Current().SetClock(
            std::make_unique<RecordedFrameClock>(std::move(parsed.frameTimes)));
    }
    return true;
}

}  // namespace engine
