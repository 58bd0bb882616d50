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
// of the same pictures, uploaded and let go of in the same frames: see support/DrawReplay.h), in
// the engine's own window and renderer, in turns with the engine (every 30 recorded frames), so
// that both meet the same moments of the machine. Two rounds (or N). Goal: p99 at most 1.2 x the
// bare loop's.
//
//   build/release/bench/ingame_bench [--stage N] [--no-window] [--rounds N] [--slowest N]
//
// --slowest N lists the N slowest windowed frames: the engine's time split into the update (every
// phase before the render), the building of the draw list and its present, the main thread's
// processor time, the bare loop's time for the same frame, what happened in the game in it (a
// jump, a catch, a landing, the popup, the banner, an effect, the camera moving) and the pictures
// uploaded in it.
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameTiming.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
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

// What the game did in a frame, as the benchmark sees it from outside.
struct GameMoment {
    bool jumping = false;
    bool grabbing = false;
    bool success = false;
    game::GameState state = game::GameState::None;
    int points = 0;
    float cameraY = 0.0f;
    struct Played {
        int state = 0;
        float time = 0.0f;
    };
    std::array<Played, 7> animators{};
};

// The animators whose starts the list of slow frames names, in GameMoment::animators' order.
constexpr std::array<const char*, 7> kAnimatorNames = {
    "character", "cut-in", "landing effect", "just effect", "popup", "banner", "tutorial"};

std::array<const engine::Animator*, 7> WatchedAnimators(const game::InGameManager& manager,
                                                        const game::PlayerController& player) {
    return {player._mainAnimator.Get(),       player._cutInAnimator.Get(),
            player._landEffectAnimator.Get(), player._justEffectAnimator.Get(),
            manager._getPointAnimator.Get(),  manager._gameClearAnimator.Get(),
            manager._tutorialAnimator.Get()};
}

GameMoment Observe(const game::InGameManager* manager, const game::PlayerController* player) {
    GameMoment m;
    if (manager == nullptr || player == nullptr) {
        return m;
    }
    m.jumping = player->IsJumping();
    m.grabbing = player->IsGrabbing();
    m.success = player->IsSuccess();
    m.state = manager->CurrentGameState();
    m.points = manager->PointCount;
    if (const engine::Camera* camera = manager->_mainCamera.Get()) {
        m.cameraY = camera->GetTransform().GetPosition().y;
    }
    const auto animators = WatchedAnimators(*manager, *player);
    for (std::size_t i = 0; i < animators.size(); ++i) {
        if (animators[i] != nullptr && animators[i]->GetLayerCount() > 0) {
            const engine::AnimatorStateInfo info = animators[i]->GetCurrentStateInfo(0);
            m.animators[i] = {info.shortNameHash, info.normalizedTime};
        }
    }
    return m;
}

const char* StateName(int hash) {
    for (const char* name :
         {"Idle", "Jump", "Hang", "Land", "Fall", "Show", "Hide", "ShowLeft", "ShowRight"}) {
        if (engine::Animator::StringToHash(name) == hash) {
            return name;
        }
    }
    return "?";
}

// What changed from `a` to `b`, in words.
std::string Happened(const GameMoment& a, const GameMoment& b) {
    std::string text;
    const auto add = [&](const std::string& what) { text += (text.empty() ? "" : ", ") + what; };
    if (b.state != a.state) {
        add("state " + std::to_string(static_cast<int>(b.state)));
    }
    if (b.jumping && !a.jumping) {
        add("jump");
    }
    if (b.grabbing && !a.grabbing) {
        add("catch");
    }
    if (a.jumping && !b.jumping && !b.grabbing) {
        add("landing");
    }
    if (b.success && !a.success) {
        add("goal");
    }
    if (b.points != a.points) {
        add("points +" + std::to_string(b.points - a.points));
    }
    for (std::size_t i = 0; i < kAnimatorNames.size(); ++i) {
        const GameMoment::Played& was = a.animators[i];
        const GameMoment::Played& now = b.animators[i];
        if (now.state != was.state || now.time < was.time) {
            add(std::string(kAnimatorNames[i]) + " " + StateName(now.state));
        }
    }
    if (b.cameraY != a.cameraY) {
        char step[32];
        std::snprintf(step, sizeof step, "camera %+.2f",
                      static_cast<double>(b.cameraY - a.cameraY));
        add(step);
    }
    return text;
}

// One in-game frame of a windowed run.
struct WindowedFrame {
    double ms = 0.0;
    double cpuMs = 0.0;
    double updateMs = 0.0;   // every phase but the render
    double buildMs = 0.0;    // the render phase up to the present: cameras, overlays, the queue
    double presentMs = 0.0;  // the device drawing the queue, and the swap
    double bareMs = 0.0;
    std::string happened;
    std::string uploads;
};

// A windowed run: what the engine drew, and each recorded frame's times.
struct WindowedRun {
    bench::DrawRecording recording;
    std::vector<WindowedFrame> frames;  // by recorded frame
};

constexpr int kHeight = 960;
constexpr int kWidth = 540;
constexpr std::size_t kFramesPerTurn = 30;  // recorded frames between the bare loop's turns

// Keeps the times of the frame just recorded (seconds in, milliseconds kept); `ownSeconds` of the
// render phase were the recorder's.
void Note(const engine::Engine& engine, const bench::RecordingBackend& recorder,
          WindowedRun& windowed, double seconds, double cpuSeconds, double ownSeconds) {
    WindowedFrame f;
    f.ms = seconds * 1000.0;
    f.cpuMs = cpuSeconds * 1000.0;
    f.presentMs = recorder.LastPresentMs();
    if (const engine::FrameTimingRecord* timing = engine.GetFrameTiming();
        timing != nullptr && timing->Count() > 0) {
        const engine::FrameTimingRecord::Frame& phases = timing->Recent(0);
        const double renderMs = phases.Of(engine::FramePhase::Render) / 1000.0;
        f.updateMs = phases.Total() / 1000.0 - renderMs;
        f.buildMs = renderMs - f.presentMs - ownSeconds * 1000.0;
    }
    if (!windowed.recording.frames.empty()) {
        f.uploads = bench::UploadsIn(windowed.recording, windowed.recording.frames.back());
    }
    windowed.frames.push_back(std::move(f));
}

// Plays the saved stage to its end (the title back) in an engine of its own; windowed when
// `windowed` is given.
StageRun PlayOneStage(const std::filesystem::path& dataDir, WindowedRun* windowed) {
    StageRun run;
    bench::DrawRecording* recording = windowed != nullptr ? &windowed->recording : nullptr;
    engine::PreferenceStore::Open(dataDir);
    run.stage = game::StandardSaveData::LoadStageId();
    {
        engine::Application::ClearQuitRequest();
        engine::Application::SetHeadless(recording == nullptr);
        engine::Engine engine;  // 1/60 s of game time a frame, windowed too
        std::unique_ptr<bench::RecordingBackend> recorder;
        std::unique_ptr<bench::BareReplayer> bare;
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
            // The bare loop draws into the engine's own window and renderer, in turns with it.
            SDL_Renderer* renderer = bench::WindowRenderer();
            if (renderer == nullptr) {
                render.SetBackend(nullptr);
                engine::PreferenceStore::Close();
                return run;
            }
            bare = std::make_unique<bench::BareReplayer>(renderer, kHeight, false);
            engine.SetFrameTimingEnabled(true);
            recording->frames.reserve(8192);  // no growth of the list inside a timed frame
            windowed->frames.reserve(8192);
        }
        std::size_t replayed = 0;
        const auto replay = [&] {
            bare->Replay(*recording, replayed, recording->frames.size(),
                         [&](std::size_t i, double ms) { windowed->frames[i].bareMs = ms; });
            replayed = recording->frames.size();
        };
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
            const GameMoment was = recorder ? Observe(manager.Get(), player.Get()) : GameMoment{};
            const long before = g_allocations.load(std::memory_order_relaxed);
            const double start = NowSeconds();
            const double cpuStart = CpuSeconds();
            engine.RunFrame();
            // The recorder's copies of the pictures are the benchmark's work, not the engine's.
            const double own = recorder ? recorder->TakeOwnMs() / 1000.0 : 0.0;
            const double took = NowSeconds() - start - own;
            const double cpuTook = CpuSeconds() - cpuStart - own;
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
                if (recorder) {
                    Note(engine, *recorder, *windowed, took, cpuTook, own);
                    windowed->frames.back().happened =
                        Happened(was, Observe(manager.Get(), player.Get()));
                    if (recording->frames.size() - replayed >= kFramesPerTurn) {
                        replay();
                    }
                }
            }
            const bool steady = playing && player && !player->IsSuccess() &&
                                !player->IsGrabbing() && player->IsJumping() == jumping &&
                                engine::Input::GetPointerEvents().empty();
            if (steady) {
                ++run.steadyFrames;
                run.steadyFramesAllocating += allocated ? 1 : 0;
            }
        }
        if (recorder) {
            replay();
            bare.reset();  // its textures go before the engine's renderer does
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

// The parts of a frame's time that the list of slow frames sets beside each other.
std::array<double, 5> Parts(const WindowedFrame& f) {
    return {f.updateMs, f.buildMs, f.presentMs, f.cpuMs, f.bareMs};
}

// The `count` slowest frames, slowest first, after the medians of their parts and the means of
// the parts over the slowest 1%.
void PrintSlowest(const std::vector<WindowedFrame>& frames, std::size_t count) {
    std::vector<double> ms;
    std::array<std::vector<double>, 5> parts;
    for (const WindowedFrame& f : frames) {
        ms.push_back(f.ms);
        const std::array<double, 5> values = Parts(f);
        for (std::size_t p = 0; p < parts.size(); ++p) {
            parts[p].push_back(values[p]);
        }
    }
    const double p99 = bench::Summarise(ms).p99;
    std::array<double, 5> slowSum{};
    std::size_t slow = 0;
    for (const WindowedFrame& f : frames) {
        if (f.ms >= p99) {
            const std::array<double, 5> values = Parts(f);
            for (std::size_t p = 0; p < values.size(); ++p) {
                slowSum[p] += values[p];
            }
            ++slow;
        }
    }
    std::printf("\n%-18s %8s %8s %8s %8s %8s\n%-18s", "ms", "update", "build", "present", "cpu",
                "bare", "median");
    for (const auto& part : parts) {
        std::printf(" %8.3f", bench::Summarise(part).median);
    }
    std::printf("\n%-18s", "slowest 1% (mean)");
    for (const double sum : slowSum) {
        std::printf(" %8.3f", slow > 0 ? sum / static_cast<double>(slow) : 0.0);
    }
    std::printf(
        "\n\nthe %zu slowest frames: frame, engine ms (update, build, present; cpu), bare ms, what "
        "happened | uploads\n",
        count);
    for (const std::size_t i : bench::Slowest(ms, count)) {
        const WindowedFrame& f = frames[i];
        std::printf("%6zu %7.3f (%6.3f %6.3f %6.3f; %6.3f) %7.3f  %s%s%s\n", i, f.ms, f.updateMs,
                    f.buildMs, f.presentMs, f.cpuMs, f.bareMs, f.happened.c_str(),
                    f.uploads.empty() ? "" : " | ", f.uploads.c_str());
    }
    std::printf("the bare loop's slowest frames (frame ms):");
    for (const std::size_t i : bench::Slowest(parts[4], count)) {
        std::printf(" %zu %.3f", i, frames[i].bareMs);
    }
    std::printf("\n");
}

int Windowed(const std::filesystem::path& dataDir, int stage, int rounds, int slowest) {
    const pid_t xvfb = bench::StartXvfbIfNeeded("ingame_bench");
    if (xvfb < 0) {
        std::printf("windowed: skipped (no X display)\n");
        return 0;
    }
    struct StopAtEnd {
        pid_t pid;
        ~StopAtEnd() { bench::StopXvfb(pid); }
    } const stop{xvfb};
    std::vector<WindowedFrame> frames;
    std::size_t quads = 0;
    for (int round = 0; round < rounds; ++round) {
        engine::PreferenceStore::Open(dataDir);
        game::StandardSaveData::SaveStageId(stage);
        engine::PreferenceStore::Close();
        WindowedRun windowed;
        const StageRun run = PlayOneStage(dataDir, &windowed);
        if (run.frameMs.empty() || windowed.recording.frames.empty()) {
            std::printf("windowed: the engine's window did not open\n");
            return 1;
        }
        if (windowed.frames.size() != windowed.recording.frames.size()) {
            std::printf("windowed: %zu frames timed but %zu recorded\n", windowed.frames.size(),
                        windowed.recording.frames.size());
            return 1;
        }
        for (const bench::DrawFrame& f : windowed.recording.frames) {
            quads += static_cast<std::size_t>(
                std::count_if(f.ops.begin(), f.ops.end(), [](const bench::DrawOp& op) {
                    return op.kind != bench::DrawOp::Kind::Upload &&
                           op.kind != bench::DrawOp::Kind::Release;
                }));
        }
        frames.insert(frames.end(), std::make_move_iterator(windowed.frames.begin()),
                      std::make_move_iterator(windowed.frames.end()));
    }
    std::vector<double> engineMs;
    std::vector<double> bareMs;
    for (const WindowedFrame& f : frames) {
        engineMs.push_back(f.ms);
        bareMs.push_back(f.bareMs);
    }
    const Stats e = Summarise(engineMs);
    const Stats b = Summarise(bareMs);
    std::printf(
        "windowed, stage %d, %d x %d on display %s, vsync off, %zu in-game frames in %d round(s) "
        "(%.0f draw calls a frame):\n"
        "  engine:   median %.3f ms  p99 %.3f ms\n"
        "  bare SDL: median %.3f ms  p99 %.3f ms   (the same frames' draw lists, in turns)\n"
        "  engine / bare: median %.2f  p99 %.2f   (goal: p99 at most 1.20)\n",
        stage, kWidth, kHeight, std::getenv("DISPLAY"), engineMs.size(), rounds,
        frames.empty() ? 0.0 : static_cast<double>(quads) / static_cast<double>(frames.size()),
        e.median, e.p99, b.median, b.p99, b.median > 0 ? e.median / b.median : 0.0,
        b.p99 > 0 ? e.p99 / b.p99 : 0.0);
    if (slowest > 0) {
        PrintSlowest(frames, static_cast<std::size_t>(slowest));
    }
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
    int rounds = 2;
    int slowest = 0;
    bool window = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--stage" && i + 1 < argc) {
            stage = std::clamp(std::atoi(argv[++i]), 1, 5);
        } else if (arg == "--no-window") {
            window = false;
        } else if (arg == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--slowest" && i + 1 < argc) {
            slowest = std::max(0, std::atoi(argv[++i]));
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
        status = Windowed(dataDir, stage, rounds, slowest);
    }
    std::filesystem::remove_all(dataDir);
    return status;
}
