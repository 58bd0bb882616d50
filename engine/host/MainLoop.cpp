#include "engine/host/MainLoop.h"

#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/QuitSignals.h"

namespace engine {

std::uint64_t RunMainLoop(Engine& engine, const MainLoopOptions& options) {
    using Clock = std::chrono::steady_clock;
    std::uint64_t frames = 0;
    auto next = Clock::now();
    while (!Application::IsQuitRequested() && QuitSignals::Received() == 0) {
        engine.RunFrame();
        PreferenceStore::Update();  // writes that had to wait for the store try again
        ++frames;
        if (options.maxFrames != 0 && frames >= options.maxFrames) {
            break;
        }
        if (options.afterFrame && !options.afterFrame()) {
            break;
        }
        const int fps = Application::TargetFrameRate();
        if (engine.IsLoadingScenes()) {
            next = Clock::now();  // pacing starts again with the loaded scene's first frame
        } else if (options.paceFrames && fps > 0) {
            next += std::chrono::nanoseconds(1'000'000'000LL / fps);
            const auto now = Clock::now();
            if (next > now) {
                std::this_thread::sleep_until(next);
            } else if (now - next > std::chrono::milliseconds(250)) {
                next = now;  // far behind (a stall): don't try to catch up
            }
        }
    }
    engine.SendApplicationQuit();
    return frames;
}

}  // namespace engine
