#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/SdlLibraries.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/X11Desktop.h"

namespace engine {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderBackend> backend;
    int pictureWidth = 540;
    int pictureHeight = 960;
    int viewX = 0;
    int viewY = 0;
    int viewW = 540;
    int viewH = 960;
    bool focused = true;
    bool minimized = false;
    bool mouseDown = false;
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    Vector2 lastPointer;  // picture pixels of the last pointer event queued
    bool videoInit = false;
    bool vsync = false;      // what the options asked for
    bool vsyncHeld = false;  // presenting without waiting for the vertical blank for now
    std::chrono::steady_clock::time_point openedAt;
    // The start-up (see HoldStartup): whether a frame is steady, when its first picture is due,
    // whether one was drawn, and whether this frame ends it.
    std::function<bool()> startupSteady;
    std::function<void()> startupSteadyDrawn;
    std::chrono::milliseconds firstPictureAfter{0};
    bool startupDrawn = false;
    bool startupEnds = false;
    // Full screen on a bare X server: a borderless window over the display, and the windowed
    // place to go back to.
    bool coveringDisplay = false;
    SDL_Rect windowedRect{0, 0, 0, 0};
    int fittedW = 0;  // the output size the picture was last fitted to
    int fittedH = 0;
};

namespace {

std::optional<Key> MapKey(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        default:
            return std::nullopt;
    }
}

std::string Env(const char* name) {
    const char* value = SDL_getenv(name);
    return value != nullptr ? value : "";
}

// Whether a Wayland client could reach a compositor: it needs WAYLAND_DISPLAY as a full path, or
// a runtime folder to find the socket in (otherwise the attempt only prints a warning).
bool WaylandReachable() {
    const std::string display = Env("WAYLAND_DISPLAY");
    if (display.starts_with("/")) {
        return true;
    }
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime.starts_with("/") && std::filesystem::is_directory(runtime, ec);
}

// Why no window could be opened on the display the environment names.
std::string NoDisplayMessage(const std::string& detail) {
    const std::string x = Env("DISPLAY");
    const std::string wayland = Env("WAYLAND_DISPLAY");
    std::string why;
    if (!x.empty()) {
        why = "the X display '" + x + "' does not answer";
    } else if (!wayland.empty()) {
        why = "the Wayland display '" + wayland + "' does not answer";
    } else {
        why = "no display was found (DISPLAY and WAYLAND_DISPLAY are not set)";
    }
    if (!detail.empty()) {
        why += " (" + detail + ")";
    }
    return "cannot open a window: " + why +
           "; run with --headless, or --screenshot FILE for a "
           "picture";
}

// The game reads no typed text, so the X input method that SDL opens as its video starts has no
// use for the locale's compose table, and parsing it (thousands of lines, with a name lookup for
// every key) is over a tenth of the window's start-up. While the video starts it is pointed at an
// empty table, unless the player chose a table of their own; the environment is put back at once,
// so that programs started later (a browser for a link) see it as it was.
class EmptyComposeTable {
public:
    EmptyComposeTable() : _set(std::getenv(kVariable) == nullptr) {
        if (_set) {
            ::setenv(kVariable, "/dev/null", 0);
        }
    }
    ~EmptyComposeTable() {
        if (_set) {
            ::unsetenv(kVariable);
        }
    }
    EmptyComposeTable(const EmptyComposeTable&) = delete;
    EmptyComposeTable& operator=(const EmptyComposeTable&) = delete;

private:
    static constexpr const char* kVariable = "XCOMPOSEFILE";
    bool _set;
};

}  // namespace

WindowSystem::WindowSystem() : _state(std::make_unique<WindowState>()) {}

WindowSystem::~WindowSystem() {
    if (Engine::Exists()) {
        if (auto* render = Engine::Current().FindSystem<RenderSystem>();
            render != nullptr && render->GetBackend() == _state->backend.get()) {
            render->SetBackend(nullptr);
        }
    }
    _state->backend.reset();
    if (_state->renderer != nullptr) {
        SDL_DestroyRenderer(_state->renderer);
    }
    if (_state->window != nullptr) {
        SDL_DestroyWindow(_state->window);
    }
    if (_state->videoInit) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();  // also lets go of the desktop bus connection video made
        }
    }
}

bool WindowSystem::IsOpen() const {
    return _state->window != nullptr;
}
bool WindowSystem::HasFocus() const {
    return _state->focused && !_state->minimized;
}

void WindowSystem::SetVSyncHeld(bool held) {
    if (held == _state->vsyncHeld) {
        return;
    }
    _state->vsyncHeld = held;
    if (_state->renderer != nullptr && _state->vsync) {
        SDL_RenderSetVSync(_state->renderer, held ? 0 : 1);
    }
}

void WindowSystem::HoldStartup(std::chrono::milliseconds firstPictureAfter,
                               std::function<bool()> steady, std::function<void()> steadyDrawn) {
    _state->startupSteady = std::move(steady);
    _state->startupSteadyDrawn = std::move(steadyDrawn);
    _state->firstPictureAfter = firstPictureAfter;
    _state->startupDrawn = false;
    _state->startupEnds = false;
    SetVSyncHeld(true);
}

bool WindowSystem::IsStartupHeld() const {
    return static_cast<bool>(_state->startupSteady);
}

void WindowSystem::BeginStartupFrame() {
    WindowState& s = *_state;
    s.startupEnds = s.startupSteady();
    if (!s.startupDrawn) {
        s.startupDrawn =
            s.startupEnds || std::chrono::steady_clock::now() - s.openedAt >= s.firstPictureAfter;
    }
    Engine::Current().GetSystem<RenderSystem>().SetDrawing(s.startupDrawn);
    if (s.startupEnds && s.startupSteadyDrawn) {
        s.backend->SetBeforePresent(std::move(s.startupSteadyDrawn));
        s.startupSteadyDrawn = nullptr;
    }
}

void WindowSystem::EndFrame() {
    if (_state->startupEnds) {
        _state->startupSteady = nullptr;
        _state->startupEnds = false;
        Engine::Current().GetSystem<RenderSystem>().SetDrawing(true);
        SetVSyncHeld(false);
    }
}

bool WindowSystem::Open(const WindowOptions& options) {
    // Touch must not also arrive as mouse events, nor the mouse as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Naming a driver switches SDL's draw batching off unless asked for; keep it on.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // SDL tries each of its drivers in turn and ends on one that draws nowhere. Leave out the
    // ones that cannot work here, so that the message names the display that failed (and a
    // Wayland attempt without a runtime folder prints nothing of its own).
    const std::string requested = Env("SDL_VIDEODRIVER");
    if (requested.empty()) {
        const bool x = !Env("DISPLAY").empty();
        const bool wayland = WaylandReachable();
        if (!x && !wayland) {
            Log::Error(NoDisplayMessage(""));
            return false;
        }
        if (!wayland) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        }
    }
    if (const std::string missing = SdlLoadError(); !missing.empty()) {
        Log::Error("cannot open a window: " + missing);
        return false;
    }
    const bool videoStarted = [] {
        const EmptyComposeTable noCompose;
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }();
    if (!videoStarted) {
        Log::Error(requested.empty() ? NoDisplayMessage(SDL_GetError())
                                     : std::string("cannot open a window: ") + SDL_GetError());
        return false;
    }
    _state->videoInit = true;
    // With no display SDL falls back to a driver that draws nowhere: the game would run unseen.
    // That is only right when it was asked for (tests set SDL_VIDEODRIVER).
    const std::string driver =
        SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && driver != requested) {
        Log::Error(NoDisplayMessage(""));
        return false;
    }
    _state->pictureWidth = std::max(1, options.width);
    _state->pictureHeight = std::max(1, options.height);
    // Fit the portrait picture onto the desktop (leave room for panels), keeping its shape.
    int w = _state->pictureWidth;
    int h = _state->pictureHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const float fit =
            std::min({1.0f, static_cast<float>(usable.w) * 0.95f / static_cast<float>(w),
                      static_cast<float>(usable.h) * 0.92f / static_cast<float>(h)});
        w = std::max(1, static_cast<int>(static_cast<float>(w) * fit));
        h = std::max(1, static_cast<int>(static_cast<float>(h) * fit));
    }
    _state->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                         h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (_state->window == nullptr) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        return false;
    }
    if (options.created) {
        options.created();
    }
    _state->vsync = options.vsync;
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (options.renderer != "software") {
        _state->renderer = SDL_CreateRenderer(_state->window, -1, SDL_RENDERER_ACCELERATED | vsync);
    }
    if (_state->renderer == nullptr) {
        _state->renderer = SDL_CreateRenderer(_state->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (_state->renderer == nullptr) {
        Log::Error(std::string("cannot make a renderer: ") + SDL_GetError());
        return false;
    }
    _state->backend = std::make_unique<SdlRenderBackend>(_state->renderer);
    FitPicture();
    Engine::Current().GetSystem<RenderSystem>().SetBackend(_state->backend.get());
    _state->openedAt = std::chrono::steady_clock::now();
    return true;
}

std::string WindowSystem::RendererName() const {
    return _state->backend ? _state->backend->RendererName() : "";
}

void WindowSystem::FitPicture() {
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(_state->renderer, &outW, &outH);
    if (outW <= 0 || outH <= 0) {
        return;
    }
    _state->fittedW = outW;
    _state->fittedH = outH;
    const float scale =
        std::min(static_cast<float>(outW) / static_cast<float>(_state->pictureWidth),
                 static_cast<float>(outH) / static_cast<float>(_state->pictureHeight));
    _state->viewW = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(_state->pictureWidth) * scale)));
    _state->viewH = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(_state->pictureHeight) * scale)));
    _state->viewX = (outW - _state->viewW) / 2;
    _state->viewY = (outH - _state->viewH) / 2;
    _state->backend->SetViewport(_state->viewX, _state->viewY, _state->viewW, _state->viewH);
    Screen::SetSize(_state->viewW, _state->viewH);
}

void WindowSystem::ToggleFullscreen() {
    SDL_Window* window = _state->window;
    if (_state->coveringDisplay) {
        _state->coveringDisplay = false;
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, _state->windowedRect.w, _state->windowedRect.h);
        SDL_SetWindowPosition(window, _state->windowedRect.x, _state->windowedRect.y);
    } else if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        SDL_SetWindowFullscreen(window, 0);
    } else if (IsOnBareXServer(window)) {
        // Nobody would carry out a full-screen request (SDL would only think the window is
        // screen-sized): cover the display with a borderless window instead.
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) != 0) {
            return;
        }
        SDL_GetWindowPosition(window, &_state->windowedRect.x, &_state->windowedRect.y);
        SDL_GetWindowSize(window, &_state->windowedRect.w, &_state->windowedRect.h);
        _state->coveringDisplay = true;
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        SDL_RaiseWindow(window);
    } else {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    FitPicture();
}

void WindowSystem::BeginFrame() {
    if (_state->window == nullptr) {
        return;  // headless, or before the window opens: no events, no focus to lose
    }
    PumpEvents();
    // Not every size change is announced (without a window manager none is): fit again whenever
    // the output is not the size the picture was fitted to.
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(_state->renderer, &outW, &outH);
    if (outW != _state->fittedW || outH != _state->fittedH) {
        FitPicture();
    }
    if (_state->startupSteady) {
        BeginStartupFrame();
    }
    _focus.OnFocusChanged(HasFocus());
    if (!_focus.IsPaused()) {
        return;
    }
    while (_focus.IsPaused() && !Application::IsQuitRequested() && QuitSignals::Received() == 0) {
        WaitEvents(100);
        _focus.OnFocusChanged(HasFocus());
    }
    // The time spent paused is not game time: start the clock afresh (a replay's clock, which
    // plays the record's frame times, is left as it is).
    Engine::Current().RestartClock();
}

void WindowSystem::PumpEvents() {
    if (_state->window == nullptr) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(&event);
    }
}

void WindowSystem::WaitEvents(int milliseconds) {
    if (_state->window == nullptr) {
        return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds) != 0) {
        HandleEvent(&event);
        PumpEvents();
    }
}

void WindowSystem::QueuePointer(PointerEventType type, Vector2 at) {
    _state->lastPointer = at;
    Input::QueuePointerEvent(type, at);
}

void WindowSystem::EndPress() {
    // The release will go to whichever window took the focus: end the press where the pointer
    // was last seen, as a touch that is cancelled ends (the next tap is then a press of its own).
    if (_state->mouseDown) {
        _state->mouseDown = false;
        SDL_CaptureMouse(SDL_FALSE);
        QueuePointer(PointerEventType::Up, _state->lastPointer);
    }
    if (_state->fingerDown) {
        _state->fingerDown = false;
        QueuePointer(PointerEventType::Up, _state->lastPointer);
    }
}

void WindowSystem::HandleEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    // Window coordinates (points, y down) to picture pixels from the picture's bottom-left, the
    // one convention of every screen position past this point.
    auto toPicture = [&](float x, float y) {
        int winW = 1;
        int winH = 1;
        int outW = 1;
        int outH = 1;
        SDL_GetWindowSize(_state->window, &winW, &winH);
        SDL_GetRendererOutputSize(_state->renderer, &outW, &outH);
        const float sx = static_cast<float>(outW) / static_cast<float>(std::max(1, winW));
        const float sy = static_cast<float>(outH) / static_cast<float>(std::max(1, winH));
        return Vector2{x * sx - static_cast<float>(_state->viewX),
                       static_cast<float>(_state->viewY + _state->viewH) - y * sy};
    };
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_RENDER_TARGETS_RESET:
            if (_state->backend) {
                _state->backend->ContentLost();
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
            if (_state->backend) {
                _state->backend->TexturesLost();
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    FitPicture();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    if (_state->backend) {
                        _state->backend->ContentLost();
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _state->focused = false;
                    EndPress();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _state->focused = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    _state->minimized = true;
                    EndPress();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    _state->minimized = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                !_state->fingerDown) {
                _state->mouseDown = true;
                SDL_CaptureMouse(SDL_TRUE);
                QueuePointer(PointerEventType::Down, toPicture(static_cast<float>(e.button.x),
                                                               static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && _state->mouseDown) {
                QueuePointer(PointerEventType::Move, toPicture(static_cast<float>(e.motion.x),
                                                               static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                _state->mouseDown) {
                _state->mouseDown = false;
                SDL_CaptureMouse(SDL_FALSE);
                QueuePointer(PointerEventType::Up, toPicture(static_cast<float>(e.button.x),
                                                             static_cast<float>(e.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The first finger is the pointer; others are ignored (single touch).
            if (e.type == SDL_FINGERDOWN && (_state->fingerDown || _state->mouseDown)) {
                break;
            }
            if (e.type != SDL_FINGERDOWN &&
                (!_state->fingerDown || e.tfinger.fingerId != _state->finger)) {
                break;
            }
            int winW = 1;
            int winH = 1;
            SDL_GetWindowSize(_state->window, &winW, &winH);
            const Vector2 at = toPicture(e.tfinger.x * static_cast<float>(winW),
                                         e.tfinger.y * static_cast<float>(winH));
            if (e.type == SDL_FINGERDOWN) {
                _state->fingerDown = true;
                _state->finger = e.tfinger.fingerId;
                QueuePointer(PointerEventType::Down, at);
            } else if (e.type == SDL_FINGERMOTION) {
                QueuePointer(PointerEventType::Move, at);
            } else {
                _state->fingerDown = false;
                QueuePointer(PointerEventType::Up, at);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode code = e.key.keysym.sym;
            if (down && e.key.repeat == 0 &&
                (code == SDLK_F11 || (code == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0))) {
                ToggleFullscreen();
                break;
            }
            if (e.key.repeat != 0) {
                break;
            }
            if (auto key = MapKey(code)) {
                Input::QueueKeyEvent(*key, down);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
