#pragma once

#include <filesystem>
#include <span>

#include "engine/input/Key.h"
#include "engine/input/PointerEvent.h"

namespace engine {

// The static face of the current engine's InputSystem. Queue* calls feed the next frame (the
// window's event loop, tests and bots all go through them); the getters read this frame.
class Input {
public:
    static void QueuePointerEvent(PointerEventType type, Vector2 screenPosition);
    static void QueueKeyEvent(Key key, bool down);

    // True in the frame the key went down / while it is held / in the frame it went up.
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);

    static bool IsPointerPressed();
    static Vector2 GetPointerPosition();                      // screen pixels, y from the bottom
    static bool GetPointerDown();                             // pressed in this frame
    static bool GetPointerUp();                               // released in this frame
    static std::span<const PointerEvent> GetPointerEvents();  // this frame's, in order
    static int TouchCount() { return IsPointerPressed() ? 1 : 0; }

    static bool StartRecording(const std::filesystem::path& path);
    // Finishes the record started by StartRecording; false (logged) when it could not be written.
    static bool StopRecording();
    static bool StartReplay(const std::filesystem::path& path);
};

}  // namespace engine
