#include "engine/host/Host.h"

#include <memory>

#include "engine/anim/AnimatorControllerParser.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/host/MainLoop.h"
#include "engine/input/DragTracker.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/Settings.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/Window.h"
#include "engine/video/VideoClip.h"

namespace engine {
namespace {

constexpr long long kMinWindowSide = 64;
constexpr long long kMaxWindowSide = 4096;

}  // namespace

void Host::RegisterResourceLoaders() {
    RegisterSpriteLoaders();
    RegisterAudioLoaders();
    RegisterVideoLoaders();
    RegisterAnimatorControllerLoader();
}

void Host::Configure(const HostOptions& options) {
    RegisterResourceLoaders();
    Settings::Load(Resources::Root() / "settings.json", options.settingsFile);
    Network::SetForcedOffline(options.offline || Settings::GetBool("offline"));
    if (Settings::Has("input.dragThreshold")) {
        DragTracker::SetDefaultThreshold(static_cast<float>(Settings::GetNumberInRange(
            "input.dragThreshold", DragTracker::DefaultThreshold(), 0.0, 200.0)));
    }
    // Bounded so that a typing slip cannot ask for a one-pixel window or a picture of gigabytes.
    Screen::SetSize(static_cast<int>(Settings::GetIntInRange("window.width", Screen::DefaultWidth,
                                                             kMinWindowSide, kMaxWindowSide)),
                    static_cast<int>(Settings::GetIntInRange("window.height", Screen::DefaultHeight,
                                                             kMinWindowSide, kMaxWindowSide)));
    Application::SetHeadless(options.headless || options.screenshot.has_value());
}

int Host::Run(Engine& engine, const HostOptions& options) {
    std::unique_ptr<OffscreenTarget> offscreen;
    MainLoopOptions loop;
    loop.maxFrames = options.frames;
    loop.paceFrames = false;
    loop.afterFrame = options.afterFrame;
    if (options.screenshot) {
        offscreen = std::make_unique<OffscreenTarget>(Screen::Width(), Screen::Height());
        if (!offscreen->IsValid()) {
            return 1;
        }
    } else if (!options.headless) {
        WindowOptions window;
        window.width = Screen::Width();
        window.height = Screen::Height();
        window.vsync = Settings::GetBool("window.vsync", true);
        window.renderer = Settings::GetString("window.renderer");
        if (!engine.GetSystem<WindowSystem>().Open(window)) {
            return 1;
        }
        engine.GetSystem<AudioSystem>().OpenDevice();
        engine.SetClock(std::make_unique<SteadyFrameClock>());
        loop.paceFrames = true;
    }
    RunMainLoop(engine, loop);
    if (offscreen && !offscreen->SavePng(*options.screenshot)) {
        return 1;
    }
    return 0;
}

}  // namespace engine
