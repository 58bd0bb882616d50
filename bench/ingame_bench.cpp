// The in-game scene as the player plays it, headless: the autoplay bot climbs each of the five
// stages through the touch input, frame by frame at 1/60 s, as fast as the machine goes. Prints the
// frames per second of the in-game frames (boot and loading excluded) per stage, and how many of
// the frames in which the climber stood still or flew (no drag, no landing being settled)
// allocated memory. Goal: at least 10,000 frames per second in Release, and no such frame
// allocating.
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/ingame/InGameManager.h"
#include "game/ingame/PlayerController.h"
#include "game/savedata/StandardSaveData.h"
#include "game/scenes/GameScenes.h"

namespace {

std::atomic<long> g_allocations{0};

double NowSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct StageRun {
    int stage = 0;
    long frames = 0;
    double seconds = 0.0;
    long steadyFrames = 0;
    long steadyFramesAllocating = 0;
};

StageRun PlayOneStage(const std::filesystem::path& dataDir) {
    StageRun run;
    engine::PreferenceStore::Open(dataDir);
    run.stage = game::StandardSaveData::LoadStageId();
    {
        engine::Application::ClearQuitRequest();
        engine::Engine engine;
        game::RegisterGameScenes({game::SceneBuildIndex::InGameScene, game::AutoplayMode::Play});
        engine::SceneManager::LoadSceneAsync(game::SceneBuildIndex::BootScene);
        engine::Ref<game::PlayerController> player;
        engine::Ref<game::InGameManager> manager;
        for (long frame = 0; frame < 60000 && !engine::Application::IsQuitRequested(); ++frame) {
            const engine::Scene* active = engine::SceneManager::GetActiveScene();
            const bool inGame =
                active != nullptr && active->GetBuildIndex() == game::SceneBuildIndex::InGameScene;
            if (inGame && !manager) {
                manager = engine::FindObjectOfType<game::InGameManager>();
                player = engine::FindObjectOfType<game::PlayerController>();
            }
            // Standing still or in flight while playing, with no touch delivered and no jump
            // beginning or ending in the frame: the frames that must not allocate.
            const bool playing = inGame && player && manager &&
                                 manager->CurrentGameState() == game::GameState::Playing &&
                                 !player->IsSuccess() && !player->IsGrabbing();
            const bool jumping = playing && player->IsJumping();
            const long before = g_allocations.load(std::memory_order_relaxed);
            const double start = NowSeconds();
            engine.RunFrame();
            if (inGame) {
                run.seconds += NowSeconds() - start;
                ++run.frames;
            }
            const bool steady = playing && player && !player->IsSuccess() &&
                                !player->IsGrabbing() && player->IsJumping() == jumping &&
                                engine::Input::GetPointerEvents().empty();
            if (steady) {
                ++run.steadyFrames;
                run.steadyFramesAllocating +=
                    g_allocations.load(std::memory_order_relaxed) != before ? 1 : 0;
            }
        }
        engine.UnloadEverything();
    }
    engine::PreferenceStore::Close();
    return run;
}

}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

int main() {
    engine::Log::SetStderrEnabled(false);
    if (!engine::Resources::SetRoot(SLINGCLIMB_SOURCE_ASSETS_DIR)) {
        return 1;
    }
    char pattern[] = "/tmp/slingclimb-ingame-bench-XXXXXX";
    const std::filesystem::path dataDir = mkdtemp(pattern);
    std::printf("%-6s %8s %10s %12s %22s\n", "stage", "frames", "ms", "frames/s",
                "steady frames alloc.");
    long totalFrames = 0;
    double totalSeconds = 0.0;
    for (int i = 0; i < 5; ++i) {
        const StageRun run = PlayOneStage(dataDir);
        totalFrames += run.frames;
        totalSeconds += run.seconds;
        std::printf("%-6d %8ld %10.1f %12.0f %13ld of %6ld\n", run.stage, run.frames,
                    run.seconds * 1000.0, static_cast<double>(run.frames) / run.seconds,
                    run.steadyFramesAllocating, run.steadyFrames);
    }
    std::printf("all    %8ld %10.1f %12.0f   (goal: at least 10000)\n", totalFrames,
                totalSeconds * 1000.0, static_cast<double>(totalFrames) / totalSeconds);
    std::filesystem::remove_all(dataDir);
    return 0;
}
