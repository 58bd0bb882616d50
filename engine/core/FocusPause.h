#pragma once

namespace engine {

// Turns focus changes of the window into pauses: unless the application runs in the background,
// losing focus (or being minimised) sends OnApplicationPause(true) to every component and holds
// the game until focus returns, which sends OnApplicationPause(false).
class FocusPause {
public:
    void OnFocusChanged(bool focused);
    // While paused the host runs no frames (game time stands still).
    bool IsPaused() const { return _paused; }

private:
    bool _paused = false;
};

}  // namespace engine
