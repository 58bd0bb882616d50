#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/InputRecording.h"
#include "engine/input/Key.h"
#include "engine/input/PointerEvent.h"
#include "engine/platform/FileReplacer.h"

namespace engine {

// The frame's input. Events queued by the window (or by tests and bots) between frames become
// this frame's input in BeginFrame, before every other system: the key states, the pointer
// state and the list of this frame's pointer events. Only one pointer is reported: a second
// press while pressed counts as a move, a release while released is dropped. While a replay
// runs, queued events are ignored and the record's events of each frame are used instead; while
// recording, every frame's events are written as the frame takes them.
class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    void BeginFrame() override;

    void QueuePointerEvent(PointerEvent event) {
        _pointerQueue.push_back({0, RecordedInput::Kind::Pointer, event, Key::Escape});
    }
    void QueueKeyEvent(Key key, bool down);

    bool GetKey(Key key) const { return _keys[Index(key)].held; }
    bool GetKeyDown(Key key) const { return _keys[Index(key)].down; }
    bool GetKeyUp(Key key) const { return _keys[Index(key)].up; }

    bool IsPointerPressed() const { return _pointerPressed; }
    Vector2 GetPointerPosition() const { return _pointerPosition; }
    bool GetPointerDown() const { return _pointerDown; }
    bool GetPointerUp() const { return _pointerUp; }
    std::span<const PointerEvent> GetPointerEvents() const { return _frameEvents; }

    // Writes every frame's input to `path` from the next frame on. Logs and returns false when
    // the file cannot be written.
    bool StartRecording(const std::filesystem::path& path);
    // Finishes the record file; false (logged, naming the file) when it could not be written
    // whole, in which case no file is left under its name.
    bool StopRecording();
    bool IsRecording() const { return _record != nullptr; }

    // Plays the record at `path` instead of the queued input, and its frame times instead of the
    // frame clock's. Logs "<path>:<line>: <problem>" and returns false (keeping live input) when
    // the file is missing or malformed.
    bool StartReplay(const std::filesystem::path& path);
    bool IsReplaying() const { return _replaying; }
    // The replay has delivered every event of its record.
    bool IsReplayFinished() const { return _replaying && _replayNext >= _replay.size(); }

private:
    struct KeyState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

    void Apply(const RecordedInput& input);
    // Writes this frame's clock delta when it differs from the last one written.
    void RecordFrameTime();

    double _recordedDelta = RecordedDefaultFrameTime;
    std::vector<RecordedInput> _pointerQueue;  // queued between frames, in order (keys too)
    std::vector<RecordedInput> _taking;
    std::array<KeyState, static_cast<std::size_t>(Key::Count)> _keys{};
    std::vector<PointerEvent> _frameEvents;
    Vector2 _pointerPosition;
    bool _pointerPressed = false;
    bool _pointerDown = false;
    bool _pointerUp = false;

    std::unique_ptr<FileReplacer> _record;
    std::vector<RecordedInput> _replay;
    std::size_t _replayNext = 0;
    Vector2 _replayPicture;  // the picture the replayed positions are in
    bool _replaying = false;
};

}  // namespace engine
