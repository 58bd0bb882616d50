/*
 * Holds the process-wide application settings in one AppState that every setter and getter reaches
 * through State(). Setters only store a value; nothing happens until other code reads it. An
 * engine's teardown puts all of them back to their defaults.
 */
#include "engine/core/Application.h"

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

// These initialisers are also the values a reset restores, so a new field needs its default here.
struct AppState {
    bool quitRequested = false;
    int targetFrameRate = -1;
    bool runInBackground = false;
    bool multiTouch = true;
    bool headless = false;
};

// Built on first call, so static initialisers elsewhere can use it in any order.
AppState& State() {
    static AppState state;
    return state;
}

// Back to the defaults when an engine is torn down (see ProcessState.h).
[[maybe_unused]] const bool kResetRegistered =
    RegisterProcessStateReset([] { State() = AppState{}; });

}  // namespace

// The flag stays up until ClearQuitRequest or a reset lowers it.
void Application::Quit() {
    State().quitRequested = true;
}
bool Application::IsQuitRequested() {
    return State().quitRequested;
}
void Application::ClearQuitRequest() {
    State().quitRequested = false;
}
void Application::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}
int Application::TargetFrameRate() {
    return State().targetFrameRate;
}
void Application::SetRunInBackground(bool run) {
    State().runInBackground = run;
}
bool Application::RunInBackground() {
    return State().runInBackground;
}
void Application::SetMultiTouchEnabled(bool enabled) {
    State().multiTouch = enabled;
}
bool Application::MultiTouchEnabled() {
    return State().multiTouch;
}
void Application::SetHeadless(bool headless) {
    State().headless = headless;
}
bool Application::IsHeadless() {
    return State().headless;
}
std::string Application::Platform() {
    return "desktop";
}
std::string Application::Version() {
#ifdef SLINGCLIMB_VERSION
    return SLINGCLIMB_VERSION;
#else
    return "0.0.0";
#endif
}

}  // namespace engine
