// Whole-run render benchmark: the engine draws 200 sprites and 10 text labels in a 540 x 960
// window for 600 frames (vsync off, one physics step a frame), and a bare SDL2 loop draws the
// same textures and texts with no engine around it. Both run in this process under X (Xvfb is
// started when DISPLAY is unset), once with the renderer SDL picks and once with the software
// renderer, and the median and p99 frame times and their ratios are printed. Then the title's
// content (a full-screen background and three labels) is drawn by both, in a 540 x 960 window and
// in a 640 x 960 one that letterboxes the picture ("title" and "title-lb", five times as many
// frames; goal: at most 1.2 x).
//
//   build/release/bench/render_bench [--frames N] [--rounds N] [--only CASE]
//
// So that a busy moment of the machine hits both alike, the sprite cases alternate the engine and
// the bare loop for the given rounds (frames split evenly), and the title cases run both at once
// in two windows, an engine frame then a bare one. --only runs one case (default, software,
// title, title-lb), for profiling.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/BenchSupport.h"

namespace {

using bench::Clock;
using bench::Stats;
using bench::Summarise;
constexpr int kSprites = 200;
constexpr int kLabels = 10;
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kWarmup = 30;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Four 64 x 64 pictures: a coloured disc on transparency, like character frames.
std::vector<std::uint8_t> DiscPixels(int index) {
    std::vector<std::uint8_t> px(64 * 64 * 4, 0);
    const std::uint8_t colours[4][3] = {
        {230, 80, 60}, {60, 200, 90}, {70, 110, 230}, {240, 200, 50}};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 32;
            const int dy = y - 32;
            if (dx * dx + dy * dy < 30 * 30) {
                std::uint8_t* p = &px[(y * 64 + x) * 4];
                p[0] = colours[index][0];
                p[1] = colours[index][1];
                p[2] = colours[index][2];
                p[3] = 255;
            }
        }
    }
    return px;
}

// Where sprite i is in frame f (pixels from the top-left): the same path in both loops.
void SpritePosition(int i, int f, float& x, float& y) {
    x = static_cast<float>((i * 37 + f * (1 + i % 3)) % (kWidth + 64)) - 32.0f;
    y = static_cast<float>((i * 53) % (kHeight + 64)) - 32.0f;
}

std::string LabelText(int i) {
    return "Label " + std::to_string(i) + ": 12345 points";
}

// --- the engine ---

class Mover : public engine::Component {
public:
    int index = 0;
    int frame = 0;
    void Update() override {
        float x = 0.0f;
        float y = 0.0f;
        SpritePosition(index, frame++, x, y);
        // World units (100 px each), y up, camera centred on the screen.
        GetTransform().SetPosition(
            {(x + 32.0f - kWidth / 2.0f) / 100.0f, (kHeight / 2.0f - y - 32.0f) / 100.0f, 0.0f});
    }
};

std::vector<double> RunEngine(bool software, int frames, std::string& rendererName) {
    engine::Log::SetStderrEnabled(true);
    engine::Application::SetHeadless(false);
    engine::Engine engine(
        std::make_unique<engine::FixedFrameClock>(0.02));  // one physics step a frame
    engine.GetSystem<engine::PhysicsSystem>();
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    options.renderer = software ? "software" : "";
    auto& window = engine.GetSystem<engine::WindowSystem>();
    if (!window.Open(options)) {
        return {};
    }
    rendererName = window.RendererName();
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    for (int k = 0; k < 4; ++k) {
        auto texture = std::make_shared<engine::Texture>(64, 64);
        texture->Pixels() = DiscPixels(k);
        sprites.push_back(
            std::make_shared<engine::Sprite>(texture, engine::PixelRect{0, 0, 64, 64}));
    }
    auto& camera = engine::GameObject::Create("MainCamera").AddComponent<engine::Camera>();
    camera.SetOrthographicSize(kHeight / 200.0f);
    camera.SetBackgroundColor({0.1f, 0.1f, 0.15f, 1.0f});
    for (int i = 0; i < kSprites; ++i) {
        engine::GameObject& o = engine::GameObject::Create("sprite");
        o.AddComponent<engine::SpriteRenderer>().SetSprite(sprites[i % 4]);
        o.AddComponent<Mover>().index = i;
    }
    engine::GameObject& canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    for (int i = 0; i < kLabels; ++i) {
        engine::GameObject& label =
            engine::GameObject::Create<engine::RectTransform>("label", &canvas.GetTransform());
        auto& rect = static_cast<engine::RectTransform&>(label.GetTransform());
        rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect.SetPivot({0.0f, 1.0f});
        rect.SetSizeDelta({400.0f, 40.0f});
        rect.SetAnchoredPosition({20.0f, -20.0f - 90.0f * static_cast<float>(i)});
        auto& text = label.AddComponent<engine::Text>();
        text.SetText(LabelText(i));
        text.SetFontSize(28);
        text.SetColor({1, 1, 1, 1});
    }
    std::vector<double> times;
    for (int f = 0; f < frames + kWarmup; ++f) {
        const auto start = Clock::now();
        engine.RunFrame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (f >= kWarmup) {
            times.push_back(ms);
        }
    }
    return times;
}

// The title's content: a full-screen background picture and three labels, nothing moving.
constexpr int kTitleLabels = 3;

std::vector<std::uint8_t> BackgroundPixels() {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            p[0] = static_cast<std::uint8_t>(40 + y * 120 / kHeight);
            p[1] = static_cast<std::uint8_t>(90 + x * 60 / kWidth);
            p[2] = static_cast<std::uint8_t>(200 - y * 80 / kHeight);
            p[3] = 255;
        }
    }
    return px;
}

std::string TitleText(int i) {
    static const char* const kTexts[kTitleLabels] = {"TAP TO START", "Best 1234 m", "v1.0"};
    return kTexts[i];
}

SDL_FRect TitleLabelRect(int i, float w, float h) {
    return {(static_cast<float>(kWidth) - w) / 2.0f, 600.0f + 110.0f * static_cast<float>(i), w, h};
}

// The title's content drawn by the engine and by a bare SDL2 loop, each in a window of its own
// and both open at once, frame for frame: an engine frame, then a bare one, so that whatever the
// machine is doing at the time hits both alike. The windows stand side by side (neither hides
// part of the other), the bare one is opened first so that the engine's keeps the focus, and
// `windowWidth` wider than the picture letterboxes it: the engine by its viewport, the bare loop
// by SDL's logical size.
class BareTitle {
public:
    explicit BareTitle(int windowWidth) {
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "bare: %s\n", SDL_GetError());
            return;
        }
        _video = true;
        _window = SDL_CreateWindow("bare", kBareX, SDL_WINDOWPOS_CENTERED, windowWidth, kHeight,
                                   SDL_WINDOW_ALLOW_HIGHDPI);
        if (_window != nullptr) {
            _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
        }
        if (_renderer == nullptr || TTF_Init() != 0) {
            std::fprintf(stderr, "bare: %s\n", SDL_GetError());
            return;
        }
        _ttf = true;
        SDL_RenderSetLogicalSize(_renderer, kWidth, kHeight);
        _back = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  kWidth, kHeight);
        const auto px = BackgroundPixels();
        SDL_UpdateTexture(_back, nullptr, px.data(), kWidth * 4);
        // The picture is opaque: copied, not blended, as the engine draws it.
        SDL_SetTextureBlendMode(_back, SDL_BLENDMODE_NONE);
        TTF_Font* font = TTF_OpenFont(kFont, 40);
        if (font == nullptr) {
            std::fprintf(stderr, "bare: %s\n", TTF_GetError());
            return;
        }
        for (int i = 0; i < kTitleLabels; ++i) {
            SDL_Surface* s =
                TTF_RenderUTF8_Blended(font, TitleText(i).c_str(), SDL_Color{255, 255, 255, 255});
            if (s == nullptr) {
                continue;
            }
            _labels.push_back(SDL_CreateTextureFromSurface(_renderer, s));
            _rects.push_back(TitleLabelRect(i, static_cast<float>(s->w), static_cast<float>(s->h)));
            SDL_FreeSurface(s);
        }
        TTF_CloseFont(font);
    }
    ~BareTitle() {
        for (SDL_Texture* t : _labels) {
            SDL_DestroyTexture(t);
        }
        if (_back != nullptr) {
            SDL_DestroyTexture(_back);
        }
        if (_ttf) {
            TTF_Quit();
        }
        if (_renderer != nullptr) {
            SDL_DestroyRenderer(_renderer);
        }
        if (_window != nullptr) {
            SDL_DestroyWindow(_window);
        }
        if (_video) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    BareTitle(const BareTitle&) = delete;
    BareTitle& operator=(const BareTitle&) = delete;

    bool IsReady() const {
        return _back != nullptr && _labels.size() == static_cast<std::size_t>(kTitleLabels);
    }
    std::uint32_t WindowId() const { return SDL_GetWindowID(_window); }

    void Frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
        }
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        SDL_RenderCopy(_renderer, _back, nullptr, nullptr);
        for (std::size_t i = 0; i < _labels.size(); ++i) {
            SDL_RenderCopyF(_renderer, _labels[i], nullptr, &_rects[i]);
        }
        SDL_RenderPresent(_renderer);
    }

    static constexpr int kBareX = 900;  // the engine's window goes to the left

private:
    bool _video = false;
    bool _ttf = false;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _back = nullptr;
    std::vector<SDL_Texture*> _labels;
    std::vector<SDL_FRect> _rects;
};

// The window the engine opened: the one that is not `other`'s.
SDL_Window* EngineWindow(std::uint32_t other) {
    for (Uint32 id = 1; id < 64; ++id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id); w != nullptr && id != other) {
            return w;
        }
    }
    return nullptr;
}

// Engine and bare frame times of the title's content, frame for frame; false when either side
// could not open its window or make its pictures.
bool RunTitle(int windowWidth, int frames, std::vector<double>& engineTimes,
              std::vector<double>& bareTimes) {
    BareTitle bare(windowWidth);
    if (!bare.IsReady()) {
        return false;
    }
    engine::Log::SetStderrEnabled(true);
    engine::Application::SetHeadless(false);
    engine::Engine engine(std::make_unique<engine::FixedFrameClock>(0.02));
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    auto& window = engine.GetSystem<engine::WindowSystem>();
    if (!window.Open(options)) {
        return false;
    }
    if (SDL_Window* w = EngineWindow(bare.WindowId())) {
        SDL_SetWindowPosition(w, 0, SDL_WINDOWPOS_CENTERED);
        if (windowWidth != kWidth) {
            SDL_SetWindowSize(w, windowWidth, kHeight);
        }
    }
    auto& camera = engine::GameObject::Create("MainCamera").AddComponent<engine::Camera>();
    camera.SetOrthographicSize(kHeight / 200.0f);
    camera.SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
    engine::GameObject& canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    auto texture = std::make_shared<engine::Texture>(kWidth, kHeight);
    texture->Pixels() = BackgroundPixels();
    engine::GameObject& back =
        engine::GameObject::Create<engine::RectTransform>("Background", &canvas.GetTransform());
    auto& backRect = static_cast<engine::RectTransform&>(back.GetTransform());
    backRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    backRect.SetSizeDelta({0.0f, 0.0f});
    back.AddComponent<engine::Image>().SetSprite(
        std::make_shared<engine::Sprite>(texture, engine::PixelRect{0, 0, kWidth, kHeight}));
    for (int i = 0; i < kTitleLabels; ++i) {
        engine::GameObject& label =
            engine::GameObject::Create<engine::RectTransform>("label", &canvas.GetTransform());
        auto& rect = static_cast<engine::RectTransform&>(label.GetTransform());
        rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect.SetPivot({0.5f, 1.0f});
        rect.SetSizeDelta({500.0f, 80.0f});
        rect.SetAnchoredPosition({0.0f, -600.0f - 110.0f * static_cast<float>(i)});
        auto& text = label.AddComponent<engine::Text>();
        text.SetText(TitleText(i));
        text.SetFontSize(40);
        text.SetColor({1, 1, 1, 1});
    }
    for (int f = 0; f < frames + kWarmup; ++f) {
        auto start = Clock::now();
        engine.RunFrame();
        const double engineMs = bench::MillisecondsSince(start);
        start = Clock::now();
        bare.Frame();
        const double bareMs = bench::MillisecondsSince(start);
        if (f >= kWarmup) {
            engineTimes.push_back(engineMs);
            bareTimes.push_back(bareMs);
        }
    }
    return true;
}

// --- the bare SDL2 loop ---

std::vector<double> RunBare(bool software, int frames, std::string& rendererName) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        return {};
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = bench::CreateBareRenderer(window, software);
    if (renderer == nullptr) {
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {};
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    rendererName = info.name;
    std::vector<SDL_Texture*> discs;
    for (int k = 0; k < 4; ++k) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
        const auto px = DiscPixels(k);
        SDL_UpdateTexture(t, nullptr, px.data(), 64 * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        discs.push_back(t);
    }
    TTF_Font* font = TTF_OpenFont(kFont, 28);
    std::vector<SDL_Texture*> labels;
    std::vector<SDL_FRect> labelRects;
    for (int i = 0; i < kLabels && font != nullptr; ++i) {
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(font, LabelText(i).c_str(), SDL_Color{255, 255, 255, 255});
        labels.push_back(SDL_CreateTextureFromSurface(renderer, s));
        labelRects.push_back({20.0f, 20.0f + 90.0f * static_cast<float>(i),
                              static_cast<float>(s->w), static_cast<float>(s->h)});
        SDL_FreeSurface(s);
    }
    std::vector<double> times;
    for (int f = 0; f < frames + kWarmup; ++f) {
        const auto start = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
        }
        SDL_SetRenderDrawColor(renderer, 25, 25, 38, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < kSprites; ++i) {
            float x = 0.0f;
            float y = 0.0f;
            SpritePosition(i, f, x, y);
            const SDL_FRect dst{x, y, 64.0f, 64.0f};
            SDL_RenderCopyF(renderer, discs[i % 4], nullptr, &dst);
        }
        for (std::size_t i = 0; i < labels.size(); ++i) {
            SDL_RenderCopyF(renderer, labels[i], nullptr, &labelRects[i]);
        }
        SDL_RenderPresent(renderer);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (f >= kWarmup) {
            times.push_back(ms);
        }
    }
    for (SDL_Texture* t : discs) {
        SDL_DestroyTexture(t);
    }
    for (SDL_Texture* t : labels) {
        SDL_DestroyTexture(t);
    }
    if (font != nullptr) {
        TTF_CloseFont(font);
    }
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return times;
}

void Report(const char* mode, const std::string& engineRenderer,
            const std::vector<double>& engineTimes, const std::string& bareRenderer,
            const std::vector<double>& bareTimes) {
    const Stats e = Summarise(engineTimes);
    const Stats b = Summarise(bareTimes);
    std::printf(
        "%-9s engine (%s): median %.3f ms  p99 %.3f ms | bare SDL (%s): median %.3f ms  p99 %.3f "
        "ms | "
        "engine/bare: median %.2f  p99 %.2f\n",
        mode, engineRenderer.c_str(), e.median, e.p99, bareRenderer.c_str(), b.median, b.p99,
        b.median > 0 ? e.median / b.median : 0.0, b.p99 > 0 ? e.p99 / b.p99 : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    int rounds = 4;
    std::string only;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--frames") {
            frames = std::max(2, std::atoi(argv[i + 1]));
        } else if (option == "--rounds") {
            rounds = std::max(1, std::atoi(argv[i + 1]));
        } else if (option == "--only") {
            only = argv[i + 1];
        }
    }
    const auto wanted = [&only](const char* name) { return only.empty() || only == name; };
    const int perRound = std::max(1, frames / rounds);
    const pid_t xvfb = bench::StartXvfbIfNeeded("render_bench");
    if (xvfb < 0) {
        return 1;
    }
    std::printf("render_bench: %d sprites, %d labels, %d x %d, %d frames, vsync off\n", kSprites,
                kLabels, kWidth, kHeight, frames);
    int status = 0;
    for (const bool software : {false, true}) {
        if (!wanted(software ? "software" : "default")) {
            continue;
        }
        if (software) {
            // Keep Mesa out entirely: SDL's own software renderer on the window surface.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        std::string engineRenderer;
        std::string bareRenderer;
        std::vector<double> engineTimes;
        std::vector<double> bareTimes;
        for (int round = 0; round < rounds; ++round) {
            const auto e = RunEngine(software, perRound, engineRenderer);
            const auto b = RunBare(software, perRound, bareRenderer);
            if (e.empty() || b.empty()) {
                engineTimes.clear();
                break;
            }
            engineTimes.insert(engineTimes.end(), e.begin(), e.end());
            bareTimes.insert(bareTimes.end(), b.begin(), b.end());
        }
        if (engineTimes.empty() || bareTimes.empty()) {
            status = 1;
            continue;
        }
        Report(software ? "software" : "default", engineRenderer, engineTimes, bareRenderer,
               bareTimes);
    }
    // The title's content, at the picture's own size and in a wider window that letterboxes it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
    for (const int windowWidth : {kWidth, kWidth + 100}) {
        const char* name = windowWidth == kWidth ? "title" : "title-lb";
        if (!wanted(name)) {
            continue;
        }
        std::vector<double> engineTimes;
        std::vector<double> bareTimes;
        // Five times the frames: a title frame is cheap, and the p99 then rests on some 30 frames
        // rather than 6.
        if (!RunTitle(windowWidth, 5 * frames, engineTimes, bareTimes)) {
            std::fprintf(stderr, "render_bench: the %s case could not open its windows\n", name);
            status = 1;
            continue;
        }
        Report(name, "default", engineTimes, "default", bareTimes);
    }
    bench::StopXvfb(xvfb);
    return status;
}
