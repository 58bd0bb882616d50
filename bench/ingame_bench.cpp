// The in-game scene as the player plays it, with the autoplay bot climbing through the touch
// input, frame by frame at 1/60 s of game time, as fast as the machine goes.
//
// Headless: each of the five stages in an engine of its own. Prints per stage the in-game frames
// per second (the frames after the stage is built and before the next scene's load begins, with
// no full-screen ad over the run: the stage's build and the scene changes are loading, timed
// apart as "load ms", and the ad network's frames as "ad ms"), by the clock and by the thread's
// own processor time (what a loaded machine leaves), the same over every frame of the scene, and
// how many of the frames in which the climber stood still or flew (no touch delivered, no jump
// beginning or ending, no catch or landing being settled) allocated memory. Goals: at least 10,000
// in-game frames per second in Release; no such frame allocating.
//
// Windowed (under an Xvfb of its own when no display is set): the in-game frames of an
// autoplayed climb of one stage in a 540 x 960 window, vsync off, each frame's time from the
// start of the frame to the end of its present; beside it a bare SDL2 loop drawing exactly what
// the engine drew in those frames (every clear, clip and textured quad with its tint, from copies
// of the same pictures: see support/DrawReplay.h). Two rounds, alternating. Goal: p99 at most 1.2 x
// the bare loop's.
//
//   build/release/bench/ingame_bench [--stage N] [--no-window]
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/ingame/InGameManager.h"
#include "game/ingame/PlayerController.h"
#include "game/savedata/StandardSaveData.h"
#include "game/scenes/GameScenes.h"
#include "support/BenchSupport.h"
#include "support/DrawReplay.h"

namespace {

std::atomic<long> g_allocations{0};

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
double NowSeconds() {
    return Seconds(CLOCK_MONOTONIC);
}
// The time this thread ran: on a shared, loaded machine it leaves out the time other processes
// held the processor.
double CpuSeconds() {
    return Seconds(CLOCK_THREAD_CPUTIME_ID);
}

struct StageRun {
    int stage = 0;
    long frames = 0;  // in-game frames
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    long loadFrames = 0;  // the stage's build and the scene changes
    double loadSeconds = 0.0;
    long adFrames = 0;  // a full-screen ad over the run (the ad network's frames)
    double adSeconds = 0.0;
    long steadyFrames = 0;
    long steadyFramesAllocating = 0;
    std::vector<double> frameMs;  // each in-game frame's time
};

// Plays the saved stage to its end (the title back) in an engine of its own.
StageRun PlayOneStage(const std::filesystem::path& dataDir, bench::DrawRecording* recording) {
    StageRun run;
    engine::PreferenceStore::Open(dataDir);
    run.stage = game::StandardSaveData::LoadStageId();
    {
        engine::Application::ClearQuitRequest();
        engine::Application::SetHeadless(recording == nullptr);
        engine::Engine engine;  // 1/60 s of game time a frame, windowed too
        std::unique_ptr<bench::RecordingBackend> recorder;
        if (recording != nullptr) {
            engine::WindowOptions options;
            options.vsync = false;
            if (!engine.GetSystem<engine::WindowSystem>().Open(options)) {
                engine::PreferenceStore::Close();
                return run;
            }
            auto& render = engine.GetSystem<engine::RenderSystem>();
            recorder = std::make_unique<bench::RecordingBackend>(*render.GetBackend(), *recording);
            render.SetBackend(recorder.get());
        }
        game::RegisterGameScenes({game::SceneBuildIndex::InGameScene, game::AutoplayMode::Play});
        engine::SceneManager::LoadSceneAsync(game::SceneBuildIndex::BootScene);
        engine::Ref<game::PlayerController> player;
        engine::Ref<game::InGameManager> manager;
        engine::Ref<engine::GameObject> adPanel;
        for (long frame = 0; frame < 60000 && !engine::Application::IsQuitRequested(); ++frame) {
            const engine::Scene* active = engine::SceneManager::GetActiveScene();
            const bool inGame =
                active != nullptr && active->GetBuildIndex() == game::SceneBuildIndex::InGameScene;
            if (inGame && !manager) {
                manager = engine::FindObjectOfType<game::InGameManager>();
                player = engine::FindObjectOfType<game::PlayerController>();
            }
            const game::GameState state =
                manager ? manager->CurrentGameState() : game::GameState::None;
            const bool building = state == game::GameState::None || state == game::GameState::Setup;
            const bool loadingBefore = engine.IsLoadingScenes();
            if (!adPanel && frame % 30 == 0) {
                engine.VisitLoadedObjects(true, [&](engine::GameObject& o) {
                    adPanel = o.GetName() == "AdPanel" ? &o : nullptr;
                    return !adPanel;
                });
            }
            const bool adUp = adPanel && adPanel->IsActiveInHierarchy();
            // Standing still or in flight while playing, with no touch delivered and no jump
            // beginning or ending in the frame: the frames that must not allocate.
            const bool playing = inGame && player && state == game::GameState::Playing &&
                                 !player->IsSuccess() && !player->IsGrabbing();
            const bool jumping = playing && player->IsJumping();
            if (recorder) {
                recorder->SetRecording(inGame && !building && !loadingBefore && !adUp);
            }
            const long before = g_allocations.load(std::memory_order_relaxed);
            const double start = NowSeconds();
            const double cpuStart = CpuSeconds();
            engine.RunFrame();
            const double took = NowSeconds() - start;
            const double cpuTook = CpuSeconds() - cpuStart;
            // Read now: the bookkeeping below allocates (the list of frame times grows).
            const bool allocated = g_allocations.load(std::memory_order_relaxed) != before;
            if (inGame && (building || loadingBefore || engine.IsLoadingScenes())) {
                run.loadSeconds += took;
                ++run.loadFrames;
                if (recorder && !recording->frames.empty() && !building && !loadingBefore &&
                    !adUp) {
                    recorder->DiscardLastFrame();  // this frame began a load: not counted
                }
            } else if (inGame && adUp) {
                run.adSeconds += took;
                ++run.adFrames;
            } else if (inGame) {
                run.seconds += took;
                run.cpuSeconds += cpuTook;
                ++run.frames;
                run.frameMs.push_back(took * 1000.0);
            }
            const bool steady = playing && player && !player->IsSuccess() &&
                                !player->IsGrabbing() && player->IsJumping() == jumping &&
                                engine::Input::GetPointerEvents().empty();
            if (steady) {
                ++run.steadyFrames;
                run.steadyFramesAllocating += allocated ? 1 : 0;
            }
        }
        engine.UnloadEverything();
        if (recorder) {
            engine.GetSystem<engine::RenderSystem>().SetBackend(nullptr);
        }
    }
    engine::PreferenceStore::Close();
    return run;
}

using bench::Stats;
using bench::Summarise;

void Headless(const std::filesystem::path& dataDir) {
    std::printf(
        "headless, the five stages (cpu: frames per second of the thread's own time; load: the\n"
        "stage's build and the scene changes; ad: frames under a full-screen ad; all: every frame\n"
        "of the scene):\n%-6s %8s %10s %10s %12s %10s %10s %12s %22s\n",
        "stage", "frames", "ms", "frames/s", "cpu frames/s", "load ms", "ad ms", "all frames/s",
        "steady frames alloc.");
    StageRun all;
    for (int i = 0; i < 5; ++i) {
        const StageRun run = PlayOneStage(dataDir, nullptr);
        const Stats s = Summarise(run.frameMs);
        std::printf(
            "%-6d %8ld %10.1f %10.0f %12.0f %10.1f %10.1f %12.0f %13ld of %6ld   (median %.1f "
            "us)\n",
            run.stage, run.frames, run.seconds * 1000.0,
            static_cast<double>(run.frames) / run.seconds,
            static_cast<double>(run.frames) / run.cpuSeconds, run.loadSeconds * 1000.0,
            run.adSeconds * 1000.0,
            static_cast<double>(run.frames + run.loadFrames + run.adFrames) /
                (run.seconds + run.loadSeconds + run.adSeconds),
            run.steadyFramesAllocating, run.steadyFrames, s.median * 1000.0);
        all.frames += run.frames;
        all.seconds += run.seconds;
        all.cpuSeconds += run.cpuSeconds;
        all.loadFrames += run.loadFrames;
        all.loadSeconds += run.loadSeconds;
        all.adFrames += run.adFrames;
        all.adSeconds += run.adSeconds;
        all.steadyFrames += run.steadyFrames;
        all.steadyFramesAllocating += run.steadyFramesAllocating;
    }
    std::printf("%-6s %8ld %10.1f %10.0f %12.0f %10.1f %10.1f %12.0f %13ld of %6ld\n", "all",
                all.frames, all.seconds * 1000.0, static_cast<double>(all.frames) / all.seconds,
                static_cast<double>(all.frames) / all.cpuSeconds, all.loadSeconds * 1000.0,
                all.adSeconds * 1000.0,
                static_cast<double>(all.frames + all.loadFrames + all.adFrames) /
                    (all.seconds + all.loadSeconds + all.adSeconds),
                all.steadyFramesAllocating, all.steadyFrames);
    std::printf("goals: in-game frames/s at least 10000; no steady frame allocating\n");
}

int Windowed(const std::filesystem::path& dataDir, int stage) {
    const pid_t xvfb = bench::StartXvfbIfNeeded("ingame_bench");
    if (xvfb < 0) {
        std::printf("windowed: skipped (no X display)\n");
        return 0;
    }
    struct StopAtEnd {
        pid_t pid;
        ~StopAtEnd() { bench::StopXvfb(pid); }
    } const stop{xvfb};
    std::vector<double> engineMs;
    std::vector<double> bareMs;
    std::size_t quads = 0;
    std::size_t recordedFrames = 0;
    for (int round = 0; round < 2; ++round) {
        engine::PreferenceStore::Open(dataDir);
        game::StandardSaveData::SaveStageId(stage);
        engine::PreferenceStore::Close();
        bench::DrawRecording recording;
        const StageRun run = PlayOneStage(dataDir, &recording);
        if (run.frameMs.empty() || recording.frames.empty()) {
            std::printf("windowed: the engine's window did not open\n");
            return 1;
        }
        const std::vector<double> bare = bench::ReplayBare(recording, 540, 960);
        if (bare.empty()) {
            return 1;
        }
        engineMs.insert(engineMs.end(), run.frameMs.begin(), run.frameMs.end());
        bareMs.insert(bareMs.end(), bare.begin(), bare.end());
        for (const bench::DrawFrame& f : recording.frames) {
            quads += static_cast<std::size_t>(
                std::count_if(f.ops.begin(), f.ops.end(), [](const bench::DrawOp& op) {
                    return op.kind != bench::DrawOp::Kind::Upload &&
                           op.kind != bench::DrawOp::Kind::Release;
                }));
        }
        recordedFrames += recording.frames.size();
    }
    const Stats e = Summarise(engineMs);
    const Stats b = Summarise(bareMs);
    std::printf(
        "windowed, stage %d, 540 x 960 on display %s, vsync off, %zu in-game frames in two rounds "
        "(%.0f draw calls a frame):\n"
        "  engine:   median %.3f ms  p99 %.3f ms\n"
        "  bare SDL: median %.3f ms  p99 %.3f ms   (the same frames' draw lists)\n"
        "  engine / bare: median %.2f  p99 %.2f   (goal: p99 at most 1.20)\n",
        stage, std::getenv("DISPLAY"), engineMs.size(),
        recordedFrames > 0 ? static_cast<double>(quads) / static_cast<double>(recordedFrames) : 0.0,
        e.median, e.p99, b.median, b.p99, b.median > 0 ? e.median / b.median : 0.0,
        b.p99 > 0 ? e.p99 / b.p99 : 0.0);
    return 0;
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

int main(int argc, char** argv) {
    int stage = 4;
    bool window = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--stage" && i + 1 < argc) {
            stage = std::clamp(std::atoi(argv[++i]), 1, 5);
        } else if (arg == "--no-window") {
            window = false;
        }
    }
    engine::Log::SetStderrEnabled(false);
    if (!engine::Resources::SetRoot(SLINGCLIMB_SOURCE_ASSETS_DIR)) {
        return 1;
    }
    char pattern[] = "/tmp/slingclimb-ingame-bench-XXXXXX";
    const std::filesystem::path dataDir = mkdtemp(pattern);
    Headless(dataDir);
    int status = 0;
    if (window) {
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        status = Windowed(dataDir, stage);
    }
    std::filesystem::remove_all(dataDir);
    return status;
}
