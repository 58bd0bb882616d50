#include "engine/input/InputSystem.h"

#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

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

}  // namespace

InputSystem::InputSystem() = default;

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

bool InputSystem::StartRecording(const std::filesystem::path& path) {
    StopRecording();
    // The record takes its name when the run ends, and only when it was written whole.
    auto out = std::make_unique<FileReplacer>();
    if (!out->Open(path) || !out->Write(FormatInputRecordHeader())) {
        return false;
    }
    _record = std::move(out);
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
    return true;
}

}  // namespace engine
