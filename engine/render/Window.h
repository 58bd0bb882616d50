#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/FocusPause.h"
#include "engine/input/PointerEvent.h"

namespace engine {

class SdlRenderBackend;
struct WindowState;

struct WindowOptions {
    std::string title = "slingclimb";
    // The picture's size in pixels before fitting to the desktop; its shape is kept (letterboxed).
    int width = 540;
    int height = 960;
    bool vsync = true;
    // "software" forces SDL's software renderer; empty lets SDL pick (accelerated where it can).
    std::string renderer;
    // Called once the window exists, before its renderer is made (the longest part of opening).
    std::function<void()> created;
};

// The desktop window: an SDL window and renderer, the render system's backend while it lives,
// and the source of input. Each frame (before everything else) it takes the window's events:
// mouse or touch (never both for one action) and keys go to Input, the close button quits,
// F11 and Alt+Enter toggle desktop full screen, resizing re-fits the letterboxed picture and sets
// the screen size to its pixel size (high-DPI aware). The mouse is captured while a button is
// held so that a release outside the window still ends the press. Losing focus pauses the game
// unless it runs in the background (FocusPause).
class WindowSystem : public EngineSystem {
public:
    WindowSystem();
    ~WindowSystem() override;
    // Takes the events; while the game is paused by a focus loss, waits here for focus to return.
    void BeginFrame() override;

    // Opens the window; logs the reason and returns false when there is no display.
    bool Open(const WindowOptions& options);
    // Ends each frame: the start-up ends after its steady frame.
    void EndFrame() override;
    // Treats the frames from now on as the start-up's, until a frame begins for which `steady`
    // returns true (the first scene the player stays in is up): they are presented without
    // waiting for the vertical blank (a refresh each would add up), and none is drawn until the
    // start-up has taken `firstPictureAfter` since the window opened, so that a quick start-up
    // shows the steady scene as its first picture while a slow one still shows its loading frames
    // (every frame once the first is drawn). `steadyDrawn` runs once the steady frame is drawn,
    // before it is presented. From the next frame on, vsync applies as the options ask.
    void HoldStartup(std::chrono::milliseconds firstPictureAfter, std::function<bool()> steady,
                     std::function<void()> steadyDrawn = {});
    bool IsStartupHeld() const;
    bool IsOpen() const;
    // Handles the pending events (the host also calls it while the game is paused).
    void PumpEvents();
    // Waits up to `milliseconds` for an event, then handles what arrived.
    void WaitEvents(int milliseconds);
    bool HasFocus() const;
    void ToggleFullscreen();
    std::string RendererName() const;

private:
    void FitPicture();
    void SetVSyncHeld(bool held);
    // Whether this frame is drawn, and whether it ends the start-up.
    void BeginStartupFrame();
    void HandleEvent(const void* event);
    // Queues a pointer event for Input and remembers where it was.
    void QueuePointer(PointerEventType type, Vector2 at);
    // Ends a press that the window will not see released (focus lost, minimised).
    void EndPress();

    std::unique_ptr<WindowState> _state;
    FocusPause _focus;
};

}  // namespace engine
