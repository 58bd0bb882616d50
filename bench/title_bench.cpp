// Whole-loop benchmark of the title and the skin shop. The game itself runs in a 540 x 960 window
// (its own Xvfb when DISPLAY is unset, vsync off, every frame 1/60 s of game time, as fast as the
// machine goes) and the bot plays it from launch: the title, five stages, back to the title on
// stage 1 ("play"), then again shopping with points enough to buy every skin ("shop"). Every frame
// is timed and put down to the screen it showed: the title's start view, the skin shop (the skin
// view and its dialogs) or a run. What the title and the shop frames draw is recorded on the way to
// the window, and a bare SDL2 loop draws exactly those quads again, frame for frame, uploading
// pictures in the frames the engine uploaded them in (see support/DrawReplay.h): in the engine's
// window, with its renderer, in turns with the engine (every 30 recorded frames), so that both
// meet the same load of the machine. Printed: median and p99 per screen for the engine and the
// bare loop, their ratio (goal: p99 at most 1.2 x), and the engine's time per phase (median,
// and the mean of the slowest 1%). A tap that saves (a purchase, a selection) writes the store's
// log in its frame's input phase but does not wait for the disk to flush it.
//
//   build/release/bench/title_bench [--rounds N] [--shop-only] [--slowest N]
//
// --slowest N lists the N slowest frames of the title and the shop: the engine's time and its
// render phase, the bare loop's time for the same frame, and the pictures uploaded in it.
#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/host/Host.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/savedata/StandardSaveData.h"
#include "game/scenes/GameScenes.h"
#include "game/title/SkinSelectViewController.h"
#include "game/title/TitleManager.h"
#include "support/BenchSupport.h"
#include "support/DrawReplay.h"

namespace {

using bench::Clock;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr std::uint64_t kMaxFrames = 200000;  // a loop takes about 10,000
constexpr std::size_t kFramesPerTurn = 30;    // recorded frames between the bare loop's turns

enum class Screen : std::uint8_t { Title, Shop, Run, Other };
constexpr std::array<const char*, 3> kScreenNames = {"title", "shop", "run"};

struct ScreenFrames {
    std::vector<double> ms;
    std::vector<double> cpuMs;  // the main thread's own processor time in the frame
    std::array<std::vector<double>, engine::kFramePhaseCount> phaseUs;
    std::vector<double> bareMs;
    // What the frames drew: quads per frame, the pictures uploaded in them by name, and each
    // frame's uploads as "name WxH" (for the list of the slowest frames).
    std::vector<double> quads;
    std::map<std::string, std::size_t> uploads;
    std::vector<std::string> uploadedIn;
};

Screen ScreenShown() {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (active == nullptr) {
        return Screen::Other;
    }
    if (active->GetBuildIndex() == game::SceneBuildIndex::InGameScene) {
        return Screen::Run;
    }
    if (active->GetBuildIndex() != game::SceneBuildIndex::TitleScene) {
        return Screen::Other;
    }
    const game::TitleManager* title = engine::FindObjectOfType<game::TitleManager>();
    const game::SkinSelectViewController* skins =
        title != nullptr ? title->_skinSelectViewController.Get() : nullptr;
    return skins != nullptr && skins->GetGameObject().IsActiveInHierarchy() ? Screen::Shop
                                                                            : Screen::Title;
}

std::filesystem::path TempFolder(const char* what) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("title_bench-" + std::to_string(getpid()) + "-" + what);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// One whole loop of the game, played by the bot, into `screens`, with what the title's and the
// shop's frames drew into `drawn` (tagged by screen). False when the window could not be opened or
// the bot did not come back to the title.
bool RunLoop(game::AutoplayMode mode, int seedPoints, std::array<ScreenFrames, 3>& screens,
             bench::DrawRecording& drawn) {
    const auto data = TempFolder("data");
    const auto settings = data / "settings.json";
    std::ofstream(settings) << R"({"window": {"vsync": false, "width": 540, "height": 960}})";

    engine::HostOptions host;
    host.settingsFile = settings;
    engine::Host::Configure(host);
    bool finished = false;
    {
        engine::Engine engine;
        engine::Log::SetStderrEnabled(false);
        if (!engine::Host::Open(engine, host)) {
            return false;
        }
        SDL_Renderer* renderer = bench::WindowRenderer();
        if (renderer == nullptr) {
            std::fprintf(stderr, "title_bench: the engine's window has no renderer\n");
            engine::Host::Close();
            return false;
        }
        engine.SetClock(std::make_unique<engine::FixedFrameClock>(1.0 / 60.0));
        engine.SetFrameTimingEnabled(true);
        auto& render = engine.GetSystem<engine::RenderSystem>();
        bench::RecordingBackend recorder(*render.GetBackend(), drawn);
        render.SetBackend(&recorder);
        // The bare loop draws into the engine's own window and renderer, in turns with the
        // engine: after every few recorded frames the same frames again, so that both meet the
        // same moments of a busy machine, the same device and the same window.
        bench::BareReplayer bare(renderer, kHeight, false);
        std::size_t replayed = 0;
        const auto replay = [&] {
            bare.Replay(drawn, replayed, drawn.frames.size(), [&](std::size_t i, double ms) {
                screens[static_cast<std::size_t>(drawn.frames[i].tag)].bareMs.push_back(ms);
            });
            replayed = drawn.frames.size();
        };

        engine::PreferenceStore::Open(data);
        game::StandardSaveData::SavePoint(seedPoints);
        game::RegisterGameScenes({game::SceneBuildIndex::TitleScene, mode});
        engine::SceneManager::LoadSceneAsync(game::SceneBuildIndex::BootScene);

        for (std::uint64_t f = 0; f < kMaxFrames && !engine::Application::IsQuitRequested(); ++f) {
            const Screen before = ScreenShown();
            const bool loading = engine.IsLoadingScenes();
            const bool recording = before == Screen::Title || before == Screen::Shop;
            recorder.SetRecording(recording);
            const double cpuStart = ThreadCpuMs();
            const auto start = Clock::now();
            engine.RunFrame();
            engine::PreferenceStore::Update();
            // The recorder's copies of the pictures are the benchmark's work, not the engine's.
            const double own = recorder.TakeOwnMs();
            const double ms = bench::MillisecondsSince(start) - own;
            const double cpuMs = ThreadCpuMs() - cpuStart - own;
            recorder.SetRecording(false);
            // A frame that loads or leaves a scene belongs to no screen.
            if (before == Screen::Other || loading || engine.IsLoadingScenes() ||
                ScreenShown() != before) {
                if (recording) {
                    recorder.DiscardLastFrame();
                }
                continue;
            }
            if (recording) {
                recorder.TagLastFrame(static_cast<int>(before));
                if (drawn.frames.size() - replayed >= kFramesPerTurn) {
                    replay();
                }
            }
            ScreenFrames& into = screens[static_cast<std::size_t>(before)];
            into.ms.push_back(ms);
            into.cpuMs.push_back(cpuMs);
            if (const engine::FrameTimingRecord* timing = engine.GetFrameTiming();
                timing != nullptr && timing->Count() > 0) {
                for (std::size_t p = 0; p < engine::kFramePhaseCount; ++p) {
                    into.phaseUs[p].push_back(timing->Recent(0).microseconds[p]);
                }
            }
        }
        replay();
        finished = engine::Application::IsQuitRequested();
        engine.SendApplicationQuit();
        render.SetBackend(nullptr);
        engine::Host::Close();
        engine.UnloadEverything();
        engine::PreferenceStore::Close();
    }
    std::filesystem::remove_all(data);
    return finished;
}

double Median(std::vector<double> v) {
    return bench::Summarise(std::move(v)).median;
}

// Counts what the title's and the shop's frames of one loop drew.
void CountDrawn(const bench::DrawRecording& recording, std::array<ScreenFrames, 3>& screens) {
    for (const Screen s : {Screen::Title, Screen::Shop}) {
        ScreenFrames& into = screens[static_cast<std::size_t>(s)];
        for (const bench::DrawFrame& f : recording.frames) {
            if (f.tag != static_cast<int>(s)) {
                continue;
            }
            std::size_t quads = 0;
            for (const bench::DrawOp& op : f.ops) {
                if (op.kind == bench::DrawOp::Kind::Quad) {
                    ++quads;
                } else if (op.kind == bench::DrawOp::Kind::Upload) {
                    ++into.uploads[recording.pictures[static_cast<std::size_t>(op.picture)].name];
                }
            }
            into.quads.push_back(static_cast<double>(quads));
            into.uploadedIn.push_back(bench::UploadsIn(recording, f));
        }
    }
}

// Uploads per frame; `often` gets the names of the pictures uploaded in more than one frame in
// ten.
double UploadsPerFrame(const ScreenFrames& screen, std::string& often) {
    std::size_t uploads = 0;
    const std::size_t frames = screen.quads.size();
    for (const auto& [name, count] : screen.uploads) {
        uploads += count;
        if (count * 10 > frames) {
            often += (often.empty() ? "" : ", ") + (name.empty() ? "(unnamed)" : name) + " " +
                     std::to_string(count);
        }
    }
    return frames == 0 ? 0.0 : static_cast<double>(uploads) / static_cast<double>(frames);
}

// The `count` slowest frames of a screen, slowest first, the engine's and the bare loop's.
void PrintSlowest(const char* name, const ScreenFrames& screen, std::size_t count) {
    const std::vector<std::size_t> order = bench::Slowest(screen.ms, count);
    count = order.size();
    const auto render = static_cast<std::size_t>(engine::FramePhase::Render);
    std::printf(
        "\n%s, the %zu slowest frames: frame, engine ms (render, main thread's cpu), bare ms, "
        "uploads\n",
        name, count);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t f = order[k];
        std::printf("%6zu %8.3f (%8.3f %7.3f) %8.3f  %s\n", f, screen.ms[f],
                    f < screen.phaseUs[render].size() ? screen.phaseUs[render][f] / 1000.0 : 0.0,
                    screen.cpuMs[f], f < screen.bareMs.size() ? screen.bareMs[f] : 0.0,
                    f < screen.uploadedIn.size() ? screen.uploadedIn[f].c_str() : "");
    }
    std::printf("%s, the bare loop's slowest frames (frame ms):", name);
    for (const std::size_t f : bench::Slowest(screen.bareMs, count)) {
        std::printf(" %zu %.3f", f, screen.bareMs[f]);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 1;
    bool shopOnly = false;
    int slowest = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::string(argv[i]) == "--shop-only") {
            shopOnly = true;
        } else if (std::string(argv[i]) == "--slowest" && i + 1 < argc) {
            slowest = std::max(0, std::atoi(argv[i + 1]));
        }
    }
    const pid_t xvfb = bench::StartXvfbIfNeeded("title_bench");
    if (xvfb < 0) {
        return 1;
    }
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card needed; the mixing still runs
    }
    engine::Log::SetStderrEnabled(false);
    engine::Resources::SetRoot(SLINGCLIMB_SOURCE_ASSETS_DIR);

    std::array<ScreenFrames, 3> screens;
    int status = 0;
    // Each loop of the engine is followed by the bare replays of its frames, so that a busy
    // moment of the machine hits both alike over the rounds.
    for (int round = 0; round < rounds && status == 0; ++round) {
        for (const auto& [mode, points] :
             {std::pair{game::AutoplayMode::Play, 0}, std::pair{game::AutoplayMode::Shop, 2000}}) {
            if (shopOnly && mode == game::AutoplayMode::Play) {
                continue;
            }
            bench::DrawRecording drawn;
            if (!RunLoop(mode, points, screens, drawn)) {
                std::fprintf(stderr, "title_bench: the loop did not come back to the title\n");
                status = 1;
                break;
            }
            CountDrawn(drawn, screens);
        }
    }

    std::printf(
        "title_bench: the whole loop (play, then shop) in a %d x %d window, vsync off, "
        "%d round(s)\n\n",
        kWidth, kHeight, rounds);
    std::printf("%-6s %7s %6s %7s | %-18s | %-18s | %-13s\n", "screen", "frames", "quads",
                "uploads", "engine med / p99", "bare med / p99", "ratio med / p99");
    for (std::size_t s = 0; s < 3; ++s) {
        const bench::Stats e = bench::Summarise(screens[s].ms);
        if (s == 2) {
            std::printf("%-6s %7zu %6s %7s | %6.3f / %6.3f ms | %-18s |\n", kScreenNames[s],
                        screens[s].ms.size(), "", "", e.median, e.p99, "(not replayed)");
            continue;
        }
        const bench::Stats b = bench::Summarise(screens[s].bareMs);
        std::string unused;
        std::printf(
            "%-6s %7zu %6zu %7.2f | %6.3f / %6.3f ms | %6.3f / %6.3f ms | %5.2f / %5.2f %s\n",
            kScreenNames[s], screens[s].ms.size(),
            static_cast<std::size_t>(Median(screens[s].quads)), UploadsPerFrame(screens[s], unused),
            e.median, e.p99, b.median, b.p99, b.median > 0 ? e.median / b.median : 0.0,
            b.p99 > 0 ? e.p99 / b.p99 : 0.0,
            b.p99 > 0 && e.p99 <= 1.2 * b.p99 ? "(goal met)" : "(over 1.2 x)");
    }
    for (std::size_t s = 0; s < 2; ++s) {
        std::string often;
        UploadsPerFrame(screens[s], often);
        if (!often.empty()) {
            std::printf("%s uploads often: %s\n", kScreenNames[s], often.c_str());
        }
    }
    std::printf("\nengine median per phase (us):\n%-6s", "screen");
    for (std::size_t p = 0; p < engine::kFramePhaseCount; ++p) {
        std::printf(
            " %10.10s",
            std::string(engine::FramePhaseName(static_cast<engine::FramePhase>(p))).c_str());
    }
    std::printf("\n");
    for (std::size_t s = 0; s < 3; ++s) {
        std::printf("%-6s", kScreenNames[s]);
        for (std::size_t p = 0; p < engine::kFramePhaseCount; ++p) {
            std::printf(" %10.1f", Median(screens[s].phaseUs[p]));
        }
        std::printf("\n");
    }
    // Where the slowest frames (the 1% at or above p99) spend their time.
    std::printf("\nslowest 1%% of frames, mean per phase (us):\n");
    for (std::size_t s = 0; s < 3; ++s) {
        const double p99 = bench::Summarise(screens[s].ms).p99;
        std::array<double, engine::kFramePhaseCount> sum{};
        std::size_t n = 0;
        for (std::size_t f = 0; f < screens[s].ms.size(); ++f) {
            if (screens[s].ms[f] >= p99 && f < screens[s].phaseUs[0].size()) {
                for (std::size_t p = 0; p < engine::kFramePhaseCount; ++p) {
                    sum[p] += screens[s].phaseUs[p][f];
                }
                ++n;
            }
        }
        std::printf("%-6s", kScreenNames[s]);
        for (std::size_t p = 0; p < engine::kFramePhaseCount; ++p) {
            std::printf(" %10.1f", n > 0 ? sum[p] / static_cast<double>(n) : 0.0);
        }
        std::printf("\n");
    }
    for (std::size_t s = 0; s < 2 && slowest > 0; ++s) {
        PrintSlowest(kScreenNames[s], screens[s], static_cast<std::size_t>(slowest));
    }
    bench::StopXvfb(xvfb);
    return status;
}
