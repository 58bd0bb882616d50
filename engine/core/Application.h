#pragma once

#include <functional>
#include <string>

namespace engine {

// What the running application is and how it is asked to stop. The frame loop (engine/platform's
// host) honours these; tests read them.
class Application {
public:
    // Asks the application to quit at the end of the current frame: OnApplicationQuit goes to every
    // component, then the scenes are torn down and the process exits.
    static void Quit();
    static bool IsQuitRequested();
    static void ClearQuitRequest();

    static void SetTargetFrameRate(int framesPerSecond);  // <= 0: as fast as presenting allows
    static int TargetFrameRate();

    // When false, losing focus or being minimised pauses the game until focus returns.
    static void SetRunInBackground(bool run);
    static bool RunInBackground();

    // Multi-touch: off means only one touch is reported (the mouse is the one touch on desktop).
    static void SetMultiTouchEnabled(bool enabled);
    static bool MultiTouchEnabled();

    static void SetHeadless(bool headless);
    static bool IsHeadless();

    // The platform's name for the build ("desktop"; a phone build would say "android").
    static std::string Platform();
    static std::string Version();
};

}  // namespace engine
