// Whole-loop benchmark of the title and the skin shop. The game itself runs in a 540 x 960 window
// (its own Xvfb when DISPLAY is unset, vsync off, every frame 1/60 s of game time, as fast as the
// machine goes) and the bot plays it from launch: the title, five stages, back to the title on
// stage 1 ("play"), then again shopping with points enough to buy every skin ("shop"). Every frame
// is timed and put down to the screen it showed: the title's start view, the skin shop (the skin
// view and its dialogs) or a run. What the title and the shop frames draw is recorded on the way to
// the window, and afterwards a bare SDL2 loop (as render_bench's) draws exactly those quads, frame
// for frame, in a window of the same size. Printed: median and p99 per screen for the engine and
// the bare loop, their ratio (goal: p99 at most 1.2 x), and the engine's time per phase (median,
// and the mean of the slowest 1%). A tap that saves (a purchase, a selection) writes the store's
// log in its frame's input phase but does not wait for the disk to flush it.
//
//   build/release/bench/title_bench [--rounds N] [--shop-only]
#include <SDL.h>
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

namespace {

using bench::Clock;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr std::uint64_t kMaxFrames = 200000;  // a loop takes about 10,000

enum class Screen : std::uint8_t { Title, Shop, Run, Other };
constexpr std::array<const char*, 3> kScreenNames = {"title", "shop", "run"};

// One thing the engine asked the window to do.
struct Command {
    enum class Kind : std::uint8_t { Begin, Clear, Quad, Clip, NoClip } kind;
    std::shared_ptr<engine::Texture> texture;
    std::uint64_t revision = 0;
    engine::ScreenQuad quad{};
    engine::Color color;
    engine::ScreenRect rect;
};
using FrameRecord = std::vector<Command>;

// Passes every call on to the window and, while a frame record is set, writes it down.
class RecordingBackend : public engine::RenderBackend {
public:
    explicit RecordingBackend(engine::RenderBackend& window) : _window(window) {}
    void Record(FrameRecord* frame) { _frame = frame; }

    int Width() const override { return _window.Width(); }
    int Height() const override { return _window.Height(); }
    void BeginFrame(engine::Color clear) override {
        Add({Command::Kind::Begin, nullptr, 0, {}, clear, {}});
        _window.BeginFrame(clear);
    }
    void Clear(engine::Color color) override {
        Add({Command::Kind::Clear, nullptr, 0, {}, color, {}});
        _window.Clear(color);
    }
    void DrawQuad(const std::shared_ptr<engine::Texture>& texture, const engine::ScreenQuad& quad,
                  engine::Color color) override {
        Add({Command::Kind::Quad, texture, texture ? texture->Revision() : 0, quad, color, {}});
        _window.DrawQuad(texture, quad, color);
    }
    void SetClip(const engine::ScreenRect* clip) override {
        Add(clip ? Command{Command::Kind::Clip, nullptr, 0, {}, {}, *clip}
                 : Command{Command::Kind::NoClip, nullptr, 0, {}, {}, {}});
        _window.SetClip(clip);
    }
    void EndFrame() override { _window.EndFrame(); }
    std::shared_ptr<engine::Texture> ReadFrame() override { return _window.ReadFrame(); }

private:
    void Add(Command command) {
        if (_frame != nullptr) {
            _frame->push_back(std::move(command));
        }
    }
    engine::RenderBackend& _window;
    FrameRecord* _frame = nullptr;
};

struct ScreenFrames {
    std::vector<double> ms;
    std::vector<FrameRecord> drawn;
    std::array<std::vector<double>, engine::kFramePhaseCount> phaseUs;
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

// One whole loop of the game, played by the bot, into `screens`. False when the window could not
// be opened or the bot did not come back to the title.
bool RunLoop(game::AutoplayMode mode, int seedPoints, std::array<ScreenFrames, 3>& screens) {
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
        engine.SetClock(std::make_unique<engine::FixedFrameClock>(1.0 / 60.0));
        engine.SetFrameTimingEnabled(true);
        auto& render = engine.GetSystem<engine::RenderSystem>();
        RecordingBackend recorder(*render.GetBackend());
        render.SetBackend(&recorder);

        engine::PreferenceStore::Open(data);
        game::StandardSaveData::SavePoint(seedPoints);
        game::RegisterGameScenes({game::SceneBuildIndex::TitleScene, mode});
        engine::SceneManager::LoadSceneAsync(game::SceneBuildIndex::BootScene);

        for (std::uint64_t f = 0; f < kMaxFrames && !engine::Application::IsQuitRequested(); ++f) {
            const Screen before = ScreenShown();
            const bool loading = engine.IsLoadingScenes();
            FrameRecord drawn;
            recorder.Record(before == Screen::Title || before == Screen::Shop ? &drawn : nullptr);
            const auto start = Clock::now();
            engine.RunFrame();
            engine::PreferenceStore::Update();
            const double ms = bench::MillisecondsSince(start);
            recorder.Record(nullptr);
            // A frame that loads or leaves a scene belongs to no screen.
            if (before == Screen::Other || loading || engine.IsLoadingScenes() ||
                ScreenShown() != before) {
                continue;
            }
            ScreenFrames& into = screens[static_cast<std::size_t>(before)];
            into.ms.push_back(ms);
            if (const engine::FrameTimingRecord* timing = engine.GetFrameTiming();
                timing != nullptr && timing->Count() > 0) {
                for (std::size_t p = 0; p < engine::kFramePhaseCount; ++p) {
                    into.phaseUs[p].push_back(timing->Recent(0).microseconds[p]);
                }
            }
            if (before != Screen::Run) {
                into.drawn.push_back(std::move(drawn));
            }
        }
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

// --- the bare SDL2 loop ---

struct BareTexture {
    SDL_Texture* texture = nullptr;
    std::uint64_t revision = 0;
};

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void BareQuad(SDL_Renderer* renderer, SDL_Texture* texture, const Command& c) {
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = {c.quad.position[i].x, static_cast<float>(kHeight) - c.quad.position[i].y};
    }
    const Uint8 r = Byte(c.color.r), g = Byte(c.color.g), b = Byte(c.color.b), a = Byte(c.color.a);
    const bool axisAligned = p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x &&
                             p[1].x == p[2].x && p[1].x > p[0].x && p[0].y > p[3].y &&
                             c.quad.uv[1].x > c.quad.uv[0].x && c.quad.uv[3].y < c.quad.uv[0].y;
    if (axisAligned) {
        const SDL_FRect dst{p[0].x, p[3].y, p[1].x - p[0].x, p[0].y - p[3].y};
        if (texture == nullptr) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, r, g, b, a);
            SDL_RenderFillRectF(renderer, &dst);
            return;
        }
        const SDL_Rect src{static_cast<int>(c.quad.uv[0].x), static_cast<int>(c.quad.uv[3].y),
                           static_cast<int>(c.quad.uv[1].x - c.quad.uv[0].x),
                           static_cast<int>(c.quad.uv[0].y - c.quad.uv[3].y)};
        SDL_SetTextureColorMod(texture, r, g, b);
        SDL_SetTextureAlphaMod(texture, a);
        SDL_RenderCopyF(renderer, texture, &src, &dst);
        return;
    }
    const float tw = c.texture ? static_cast<float>(c.texture->GetWidth()) : 1.0f;
    const float th = c.texture ? static_cast<float>(c.texture->GetHeight()) : 1.0f;
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = {p[i], {r, g, b, a}, {c.quad.uv[i].x / tw, c.quad.uv[i].y / th}};
    }
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    if (texture != nullptr) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(renderer, texture, v, 4, kIndices, 6);
}

// Draws the recorded frames one after another; a picture is uploaded when first drawn and again
// when the engine had changed it, as the engine's backend does.
std::vector<double> RunBare(const std::vector<FrameRecord>& frames) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "title_bench: %s\n", SDL_GetError());
        return {};
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    std::map<const engine::Texture*, BareTexture> textures;
    std::vector<double> times;
    times.reserve(frames.size());
    for (const FrameRecord& frame : frames) {
        const auto start = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
        }
        for (const Command& c : frame) {
            switch (c.kind) {
                case Command::Kind::Begin:
                case Command::Kind::Clear:
                    SDL_RenderSetClipRect(renderer, nullptr);
                    SDL_SetRenderDrawColor(renderer, Byte(c.color.r), Byte(c.color.g),
                                           Byte(c.color.b), 255);
                    SDL_RenderClear(renderer);
                    break;
                case Command::Kind::Clip: {
                    const SDL_Rect rect{static_cast<int>(c.rect.x),
                                        kHeight - static_cast<int>(c.rect.y + c.rect.height),
                                        static_cast<int>(c.rect.width),
                                        static_cast<int>(c.rect.height)};
                    SDL_RenderSetClipRect(renderer, &rect);
                    break;
                }
                case Command::Kind::NoClip:
                    SDL_RenderSetClipRect(renderer, nullptr);
                    break;
                case Command::Kind::Quad: {
                    if (c.color.a <= 0.0f) {
                        break;
                    }
                    SDL_Texture* texture = nullptr;
                    if (c.texture) {
                        BareTexture& bare = textures[c.texture.get()];
                        if (bare.texture == nullptr) {
                            bare.texture = SDL_CreateTexture(
                                renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                c.texture->GetWidth(), c.texture->GetHeight());
                            SDL_SetTextureBlendMode(bare.texture, SDL_BLENDMODE_BLEND);
                            bare.revision = c.revision + 1;
                        }
                        if (bare.revision != c.revision) {
                            SDL_UpdateTexture(bare.texture, nullptr, c.texture->Pixels().data(),
                                              c.texture->GetWidth() * 4);
                            bare.revision = c.revision;
                        }
                        texture = bare.texture;
                    }
                    BareQuad(renderer, texture, c);
                    break;
                }
            }
        }
        SDL_RenderPresent(renderer);
        times.push_back(bench::MillisecondsSince(start));
    }
    for (auto& [source, bare] : textures) {
        SDL_DestroyTexture(bare.texture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return times;
}

double Median(std::vector<double> v) {
    return bench::Summarise(std::move(v)).median;
}

std::size_t QuadsPerFrame(const std::vector<FrameRecord>& frames) {
    std::vector<double> counts;
    for (const FrameRecord& f : frames) {
        counts.push_back(static_cast<double>(std::count_if(
            f.begin(), f.end(), [](const Command& c) { return c.kind == Command::Kind::Quad; })));
    }
    return static_cast<std::size_t>(Median(std::move(counts)));
}

// Pictures per frame that had changed since they were last drawn (text set again, a re-drawn
// label): each is an upload to the renderer.
// `often` gets the names of the pictures uploaded in more than one frame in ten.
double UploadsPerFrame(const std::vector<FrameRecord>& frames, std::string& often) {
    std::map<const engine::Texture*, std::uint64_t> seen;
    std::map<std::string, std::size_t> byName;

    std::size_t uploads = 0;
    for (const FrameRecord& f : frames) {
        for (const Command& c : f) {
            if (c.texture) {
                auto [it, fresh] = seen.try_emplace(c.texture.get(), c.revision);
                if (fresh || it->second != c.revision) {
                    it->second = c.revision;
                    ++uploads;
                    ++byName[c.texture->GetName()];
                }
            }
        }
    }
    for (const auto& [name, count] : byName) {
        if (count * 10 > frames.size()) {
            often += (often.empty() ? "" : ", ") + (name.empty() ? "(unnamed)" : name) + " " +
                     std::to_string(count);
        }
    }
    return frames.empty() ? 0.0 : static_cast<double>(uploads) / static_cast<double>(frames.size());
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 1;
    bool shopOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::string(argv[i]) == "--shop-only") {
            shopOnly = true;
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
    std::array<std::vector<double>, 2> bare;
    int status = 0;
    // Rounds alternate the engine's loops and the bare replays, so that a busy moment of the
    // machine hits both alike.
    for (int round = 0; round < rounds && status == 0; ++round) {
        std::array<ScreenFrames, 3> these;
        if ((!shopOnly && !RunLoop(game::AutoplayMode::Play, 0, these)) ||
            !RunLoop(game::AutoplayMode::Shop, 2000, these)) {
            std::fprintf(stderr, "title_bench: the loop did not come back to the title\n");
            status = 1;
        }
        for (std::size_t s = 0; s < 2; ++s) {
            const auto times = RunBare(these[s].drawn);
            bare[s].insert(bare[s].end(), times.begin(), times.end());
        }
        for (std::size_t s = 0; s < 3; ++s) {
            auto& into = screens[s];
            into.ms.insert(into.ms.end(), these[s].ms.begin(), these[s].ms.end());
            for (std::size_t p = 0; p < engine::kFramePhaseCount; ++p) {
                into.phaseUs[p].insert(into.phaseUs[p].end(), these[s].phaseUs[p].begin(),
                                       these[s].phaseUs[p].end());
            }
            if (s < 2 && into.drawn.empty()) {
                into.drawn = std::move(these[s].drawn);  // kept for the quad count
            }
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
        const bench::Stats b = bench::Summarise(bare[s]);
        std::string unused;
        std::printf(
            "%-6s %7zu %6zu %7.2f | %6.3f / %6.3f ms | %6.3f / %6.3f ms | %5.2f / %5.2f %s\n",
            kScreenNames[s], screens[s].ms.size(), QuadsPerFrame(screens[s].drawn),
            UploadsPerFrame(screens[s].drawn, unused), e.median, e.p99, b.median, b.p99,
            b.median > 0 ? e.median / b.median : 0.0, b.p99 > 0 ? e.p99 / b.p99 : 0.0,
            b.p99 > 0 && e.p99 <= 1.2 * b.p99 ? "(goal met)" : "(over 1.2 x)");
    }
    for (std::size_t s = 0; s < 2; ++s) {
        std::string often;
        UploadsPerFrame(screens[s].drawn, often);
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
    bench::StopXvfb(xvfb);
    return status;
}
