#pragma once

#include <functional>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

// Start-up work done on a thread of its own while the main thread makes the window's renderer
// (most of a windowed start-up, spent in the graphics driver). Join is the one point where the
// main thread meets the work: nothing the work touches is used before it. What the work logs is
// written at Join, on the joining thread, in the order it was logged.
class StartupWork {
public:
    explicit StartupWork(std::function<void()> work);
    // Joins.
    ~StartupWork();
    StartupWork(const StartupWork&) = delete;
    StartupWork& operator=(const StartupWork&) = delete;

    // Waits for the work, then writes what it logged. Later calls do nothing.
    void Join();

private:
    HeldLog _log;
    std::thread _thread;
};

}  // namespace engine
