#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Engine;

struct MainLoopOptions {
    // Stop after this many frames (0: run until quit).
    std::uint64_t maxFrames = 0;
    // Sleep to honour Application::TargetFrameRate (windowed runs); headless runs go flat out.
    bool paceFrames = true;
    // Called after every frame; returning false ends the loop (as a quit would).
    std::function<bool()> afterFrame;
};

// Runs frames until Application::Quit() is asked for, a quit signal arrives (QuitSignals) or the
// frame limit is reached, then sends
// OnApplicationQuit to every component. Returns the number of frames run.
std::uint64_t RunMainLoop(Engine& engine, const MainLoopOptions& options);

}  // namespace engine
