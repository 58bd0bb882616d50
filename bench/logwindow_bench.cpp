// The debug panel's log window holding 100,000 log lines, scrolled from the first line to the
// last and back in a 540 x 960 window under a private Xvfb, beside a bare SDL2 loop that scrolls
// the same lines in the same layout (a screenful of text lines on their plates, the window's
// frame, filter and buttons) with nothing around it. Both scroll at the same speed, below one
// line a frame (the list moves at most one line a frame), so that some frames bring a line into
// view and the others only move the lines. The list needs a frame per line each way, so the
// engine's run is long (some 270,000 frames); the bare loop's frames do not depend on the number
// of lines, and it runs the first 15,000 frames of the same scroll before the engine and again
// after it, so that a change in the machine's load between them shows.
//
// Prints the median and p99 frame times with their ratio (goal: p99 at most 1.2 x the bare
// loop), and how many frames of the engine allocated memory: the steady ones (no line came into
// view; goal: none) and those that bound a line.
//
//   build/release/bench/logwindow_bench [--lines N] [--speed PIXELS_PER_FRAME]
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/debug/LogMessageWindow.h"
#include "game/scenes/DebugPanel.h"
#include "game/scenes/FrameScenes.h"
#include "game/ui/RecyclingScrollContent.h"
#include "support/BenchSupport.h"
#include "support/XvfbServer.h"

namespace {

std::atomic<long> g_allocations{0};

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kWarmup = 60;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The log window's layout, as the debug panel builds it (reference pixels, top-left origin).
constexpr float kFrameX = 21.0f;  // the frame: 498 x 804, centred, 10 above the middle
constexpr float kFrameY = 68.0f;
constexpr float kFrameW = 498.0f;
constexpr float kFrameH = 804.0f;
constexpr float kViewInset = 4.0f;  // the viewport inside the frame
constexpr float kLineW = 482.0f;
constexpr float kLineH = 34.0f;
constexpr float kLineStep = 36.0f;  // height and spacing
constexpr float kTopPadding = 4.0f;
constexpr int kFontSize = 17;
constexpr int kSlots = 24;  // the window's item instances

// One session's worth of log lines: steps, points and now and then a warning.
struct LogLine {
    std::string text;
    bool warning = false;
};

LogLine MakeLine(int i) {
    if (i % 9 == 4) {
        return {"no available audioSource exists. (" + std::to_string(i) + ")", true};
    }
    if (i % 3 == 0) {
        return {"reached point " + std::to_string(i / 3 % 12) + " (+" +
                    std::to_string(i % 2 == 0 ? 3 : 1) + ") at frame " + std::to_string(i * 7),
                false};
    }
    return {"jump " + std::to_string(i) + ": impulse (" + std::to_string(i % 7 - 3) + ".5, " +
                std::to_string(8 + i % 5) + ".25)",
            false};
}

// Where the scroll stands in each frame: down to `end` and back to 0, `speed` pixels a frame.
std::vector<float> ScrollPath(float end, float speed) {
    std::vector<float> path(kWarmup, 0.0f);
    for (float y = 0.0f; y < end; y += speed) {
        path.push_back(y);
    }
    for (float y = end; y > 0.0f; y -= speed) {
        path.push_back(y);
    }
    path.push_back(0.0f);
    return path;
}

struct Run {
    std::string renderer;
    std::vector<double> ms;  // after the warm-up
    std::vector<double> steadyMs;
    std::vector<double> bindMs;
    long steadyFrames = 0;
    long steadyAllocating = 0;
    long bindFrames = 0;
    long bindAllocating = 0;
    long bindAllocations = 0;
    std::size_t mostInstances = 0;
    bool reachedEnd = false;
    bool ok = false;
};

// --- the engine: the game's own debug panel and log window ---

Run RunEngine(int lines, float speed) {
    Run run;
    engine::Log::SetStderrEnabled(false);
    engine::Application::SetHeadless(false);
    engine::Engine engine(std::make_unique<engine::FixedFrameClock>(1.0 / 60.0));
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    auto& window = engine.GetSystem<engine::WindowSystem>();
    if (!window.Open(options)) {
        std::fprintf(stderr, "logwindow_bench: no window\n");
        return run;
    }
    run.renderer = window.RendererName();
    {
        // Built as a scene is: the components wake once their fields are set.
        const engine::LifecycleBatch batch;
        game::BuildMainCamera({0.36f, 0.62f, 0.85f, 1.0f});
        engine::GameObject& services = engine::GameObject::Create("BootServices");
        game::BuildDebugPanel(services.GetTransform(), true);
    }
    engine.RunFrame();  // the panel's functions start: the window captures from here on
    const auto windows = engine::FindObjectsOfType<game::LogMessageWindow>(true);
    if (windows.empty() || !windows.front()->IsCapturing()) {
        std::fprintf(stderr, "logwindow_bench: the log window does not capture\n");
        return run;
    }
    game::LogMessageWindow& logWindow = *windows.front();
    for (int i = 0; i < lines; ++i) {
        const LogLine line = MakeLine(i);
        if (line.warning) {
            engine::Log::Warning(line.text);
        } else {
            engine::Log::Info(line.text);
        }
    }
    logWindow.Show();
    game::RecyclingScrollContent& list = *logWindow._recyclingScrollContent;
    engine::RectTransform& content = *list._contentRoot;
    auto* viewport = dynamic_cast<engine::RectTransform*>(content.GetParent());
    if (viewport == nullptr) {
        return run;
    }
    if (auto* scroll = viewport->GetGameObject().GetComponent<engine::ScrollRect>()) {
        scroll->SetInertia(false);
    }
    const float end = content.GetHeight() - viewport->GetHeight();
    const std::vector<float> path = ScrollPath(end, speed);
    run.ms.reserve(path.size());
    for (std::size_t f = 0; f < path.size(); ++f) {
        const int first = list.FirstItemIndex();
        const long before = g_allocations.load(std::memory_order_relaxed);
        const auto start = bench::Clock::now();
        content.SetAnchoredPosition({0.0f, path[f]});
        engine.RunFrame();
        const double ms = bench::MillisecondsSince(start);
        const long allocations = g_allocations.load(std::memory_order_relaxed) - before;
        run.mostInstances = std::max(run.mostInstances, list.Items().size());
        run.reachedEnd = run.reachedEnd || list.LastItemIndex() == lines - 1;
        if (f < kWarmup) {
            continue;
        }
        run.ms.push_back(ms);
        if (list.FirstItemIndex() == first) {
            run.steadyMs.push_back(ms);
            ++run.steadyFrames;
            run.steadyAllocating += allocations != 0 ? 1 : 0;
        } else {
            run.bindMs.push_back(ms);
            ++run.bindFrames;
            run.bindAllocating += allocations != 0 ? 1 : 0;
            run.bindAllocations += allocations;
        }
    }
    run.ok = list.FirstItemIndex() == 0 && run.reachedEnd;
    return run;
}

// --- the bare SDL2 loop ---

struct Slot {
    SDL_Texture* texture = nullptr;
    int line = -1;
    int w = 0;
    int h = 0;
};

void FillRect(SDL_Renderer* r, float x, float y, float w, float h, Uint8 red, Uint8 green,
              Uint8 blue, Uint8 alpha) {
    SDL_SetRenderDrawColor(r, red, green, blue, alpha);
    const SDL_FRect rect{x, y, w, h};
    SDL_RenderFillRectF(r, &rect);
}

SDL_Texture* Label(SDL_Renderer* renderer, TTF_Font* font, const char* text, SDL_FRect& rect,
                   float cx, float cy) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    if (s == nullptr) {
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    rect = {cx - static_cast<float>(s->w) / 2.0f, cy - static_cast<float>(s->h) / 2.0f,
            static_cast<float>(s->w), static_cast<float>(s->h)};
    SDL_FreeSurface(s);
    return t;
}

Run RunBare(int lines, float speed, std::size_t frames) {
    Run run;
    std::vector<LogLine> log;
    log.reserve(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i) {
        log.push_back(MakeLine(i));
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        return run;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = bench::CreateBareRenderer(window);
    if (renderer == nullptr) {
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return run;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    run.renderer = info.name;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    TTF_Font* font = TTF_OpenFont(kFont, kFontSize);
    TTF_Font* buttonFont = TTF_OpenFont(kFont, 26);
    if (font == nullptr || buttonFont == nullptr) {
        std::fprintf(stderr, "bare: %s\n", TTF_GetError());
        return run;
    }
    // One texture per visible line, made once and drawn into whenever its line changes.
    std::vector<Slot> slots(kSlots);
    for (Slot& slot : slots) {
        slot.texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              static_cast<int>(kLineW), static_cast<int>(kLineH));
        SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_FRect backRect;
    SDL_FRect resetRect;
    SDL_Texture* back =
        Label(renderer, buttonFont, "BACK", backRect, kWidth / 2.0f - 130.0f, kHeight - 60.0f);
    SDL_Texture* reset =
        Label(renderer, buttonFont, "RESET", resetRect, kWidth / 2.0f + 80.0f, kHeight - 60.0f);
    const float viewX = kFrameX + kViewInset;
    const float viewY = kFrameY + kViewInset;
    const float viewH = kFrameH - 2.0f * kViewInset;
    const SDL_Rect clip{static_cast<int>(viewX), static_cast<int>(viewY),
                        static_cast<int>(kFrameW - 2.0f * kViewInset), static_cast<int>(viewH)};
    const float contentH = 2.0f * kTopPadding + kLineStep * static_cast<float>(lines) - 2.0f;
    std::vector<float> path = ScrollPath(contentH - viewH, speed);
    path.resize(std::min(path.size(), frames + kWarmup));
    run.ms.reserve(path.size());
    for (std::size_t f = 0; f < path.size(); ++f) {
        const float scroll = path[f];
        const auto start = bench::Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
        }
        SDL_SetRenderDrawColor(renderer, 92, 158, 217, 255);
        SDL_RenderClear(renderer);
        FillRect(renderer, 0, 0, kWidth, kHeight, 0, 0, 0, 140);                  // filter
        FillRect(renderer, kFrameX, kFrameY, kFrameW, kFrameH, 40, 48, 66, 235);  // frame
        FillRect(renderer, viewX, viewY, clip.w, viewH, 0, 0, 0, 64);             // viewport
        SDL_RenderSetClipRect(renderer, &clip);
        const int first = std::max(0, static_cast<int>((scroll - kTopPadding) / kLineStep));
        const int last =
            std::min(lines - 1, static_cast<int>((scroll + viewH - kTopPadding) / kLineStep));
        bool bound = false;
        for (int i = first; i <= last; ++i) {
            Slot& slot = slots[static_cast<std::size_t>(i % kSlots)];
            if (slot.line != i) {
                // A line came into view: draw its text into the slot's texture.
                const LogLine& line = log[static_cast<std::size_t>(i)];
                const SDL_Color colour =
                    line.warning ? SDL_Color{255, 235, 4, 255} : SDL_Color{255, 255, 255, 255};
                SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.text.c_str(), colour);
                if (s != nullptr) {
                    slot.w = std::min(s->w, static_cast<int>(kLineW));
                    slot.h = std::min(s->h, static_cast<int>(kLineH));
                    const SDL_Rect area{0, 0, slot.w, slot.h};
                    SDL_UpdateTexture(slot.texture, &area, s->pixels, s->pitch);
                    SDL_FreeSurface(s);
                }
                slot.line = i;
                bound = true;
            }
            const float y = viewY + kTopPadding + kLineStep * static_cast<float>(i) - scroll;
            FillRect(renderer, viewX, y, kLineW, kLineH, 255, 255, 255, 15);
            const SDL_Rect src{0, 0, slot.w, slot.h};
            const SDL_FRect dst{viewX + 8.0f, y + (kLineH - static_cast<float>(slot.h)) / 2.0f,
                                static_cast<float>(slot.w), static_cast<float>(slot.h)};
            SDL_RenderCopyF(renderer, slot.texture, &src, &dst);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        FillRect(renderer, backRect.x - 40, backRect.y - 14, backRect.w + 80, 72, 90, 170, 240,
                 255);
        FillRect(renderer, resetRect.x - 40, resetRect.y - 14, resetRect.w + 80, 72, 250, 150, 60,
                 255);
        FillRect(renderer, kWidth / 2.0f + 184, kHeight - 96, 72, 72, 240, 90, 90, 255);
        SDL_RenderCopyF(renderer, back, nullptr, &backRect);
        SDL_RenderCopyF(renderer, reset, nullptr, &resetRect);
        SDL_RenderPresent(renderer);
        const double ms = bench::MillisecondsSince(start);
        run.reachedEnd = run.reachedEnd || last == lines - 1;
        if (f >= kWarmup) {
            run.ms.push_back(ms);
            (bound ? run.bindMs : run.steadyMs).push_back(ms);
            (bound ? run.bindFrames : run.steadyFrames) += 1;
        }
    }
    run.ok = true;
    for (Slot& slot : slots) {
        SDL_DestroyTexture(slot.texture);
    }
    SDL_DestroyTexture(back);
    SDL_DestroyTexture(reset);
    TTF_CloseFont(font);
    TTF_CloseFont(buttonFont);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return run;
}

}  // namespace

// Every allocation is counted. Kept out of line: inlined into the callers, the pairing of new and
// free looks mismatched to the compiler.
__attribute__((noinline)) void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

int main(int argc, char** argv) {
    int lines = 100000;
    float speed = 27.0f;  // three quarters of a line a frame
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--lines") {
            lines = std::max(100, std::atoi(argv[++i]));
        } else if (flag == "--speed") {
            speed = std::clamp(static_cast<float>(std::atof(argv[++i])), 1.0f, kLineStep);
        }
    }
    if (!engine::Resources::SetRoot(SLINGCLIMB_SOURCE_ASSETS_DIR)) {
        return 1;
    }
    const testing_support::XvfbServer x(kWidth, kHeight);
    if (!x.IsRunning()) {
        std::fprintf(stderr, "logwindow_bench: Xvfb did not start (is it installed?)\n");
        return 1;
    }
    std::printf(
        "logwindow_bench: %d lines, scrolled to the last and back at %.0f px a frame, "
        "%d x %d, vsync off\n",
        lines, static_cast<double>(speed), kWidth, kHeight);
    constexpr std::size_t kBareFrames = 15000;
    const Run before = RunBare(lines, speed, kBareFrames);
    const Run e = RunEngine(lines, speed);
    Run b = RunBare(lines, speed, kBareFrames);
    if (!e.ok || !before.ok || !b.ok) {
        std::fprintf(stderr, "logwindow_bench: a run did not scroll through every line\n");
        return 1;
    }
    const bench::Stats es = bench::Summarise(e.ms);
    const bench::Stats bs1 = bench::Summarise(before.ms);
    const bench::Stats bs2 = bench::Summarise(b.ms);
    b.ms.insert(b.ms.end(), before.ms.begin(), before.ms.end());
    b.bindFrames += before.bindFrames;
    b.bindMs.insert(b.bindMs.end(), before.bindMs.begin(), before.bindMs.end());
    b.steadyMs.insert(b.steadyMs.end(), before.steadyMs.begin(), before.steadyMs.end());
    const bench::Stats bs = bench::Summarise(b.ms);
    std::printf(
        "bare SDL before the engine: median %.3f ms  p99 %.3f ms; after it: median %.3f ms  "
        "p99 %.3f ms\n",
        bs1.median, bs1.p99, bs2.median, bs2.p99);
    std::printf("engine (%s):  median %.3f ms  p99 %.3f ms  (%zu frames, %ld bound a line)\n",
                e.renderer.c_str(), es.median, es.p99, e.ms.size(), e.bindFrames);
    std::printf("bare SDL (%s): median %.3f ms  p99 %.3f ms  (%zu frames, %ld bound a line)\n",
                b.renderer.c_str(), bs.median, bs.p99, b.ms.size(), b.bindFrames);
    std::printf("engine/bare: median %.2f  p99 %.2f   (goal: p99 at most 1.2)\n",
                es.median / bs.median, es.p99 / bs.p99);
    std::printf(
        "median of the frames that bound a line: engine %.3f ms, bare %.3f ms; of the "
        "steady ones: engine %.3f ms, bare %.3f ms\n",
        bench::Summarise(e.bindMs).median, bench::Summarise(b.bindMs).median,
        bench::Summarise(e.steadyMs).median, bench::Summarise(b.steadyMs).median);
    std::printf(
        "engine frames allocating: steady %ld of %ld (goal: 0), binding a line %ld of %ld "
        "(%.1f allocations each)\n",
        e.steadyAllocating, e.steadyFrames, e.bindAllocating, e.bindFrames,
        e.bindFrames > 0
            ? static_cast<double>(e.bindAllocations) / static_cast<double>(e.bindFrames)
            : 0.0);
    std::printf("item instances at most: %zu\n", e.mostInstances);
    return 0;
}
