#include "engine/host/Host.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/AnimatorControllerParser.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/debug/DebugViewSystem.h"
#include "engine/host/MainLoop.h"
#include "engine/host/StartupWork.h"
#include "engine/input/DragTracker.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UserPaths.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/TextRasterizer.h"
#include "engine/video/VideoClip.h"

namespace engine {
namespace {

constexpr long long kMinWindowSide = 64;
constexpr long long kMaxWindowSide = 4096;
// A start-up that reaches its steady scene sooner shows nothing before it: a blank window for
// less than this goes unnoticed, and drawing loading frames would only delay the scene.
constexpr std::chrono::milliseconds kFirstStartupPictureAfter{100};

// What Open made for the run, between Open and the end of Run (or Close): the picture of a
// screenshot run, the decoding of the pictures shown first. An engine torn down without either
// lets go of them too, with the process state.
struct HostState {
    std::unique_ptr<OffscreenTarget> offscreen;
    std::unique_ptr<TextureDecodeAhead> decodeAhead;  // the pictures the first frames show
};

HostState& State() {
    static HostState state;
    return state;
}

[[maybe_unused]] const bool kResetRegistered = RegisterProcessStateReset([] { State() = {}; });

std::unique_ptr<OffscreenTarget>& Offscreen() {
    return State().offscreen;
}

}  // namespace

void Host::RegisterResourceLoaders() {
    RegisterSpriteLoaders();
    RegisterAudioLoaders();
    RegisterVideoLoaders();
    RegisterAnimatorControllerLoader();
}

void Host::Configure(const HostOptions& options) {
    QuitSignals::Install();
    RegisterResourceLoaders();
    Settings::Load(Resources::Root() / "settings.json", options.settingsFile);
    Network::SetForcedOffline(options.offline || Settings::GetBool("offline"));
    if (Settings::Has("input.dragThreshold")) {
        DragTracker::SetDefaultThreshold(static_cast<float>(Settings::GetNumberInRange(
            "input.dragThreshold", DragTracker::DefaultThreshold(), 0.0, 200.0)));
    }
    // Bounded so that a typing slip cannot ask for a one-pixel window or a picture of gigabytes,
    // and portrait: the game's picture is laid out for a screen taller than it is wide.
    const long long width = Settings::GetIntInRange("window.width", Screen::DefaultWidth,
                                                    kMinWindowSide, kMaxWindowSide);
    const long long height = Settings::GetIntInRange("window.height", Screen::DefaultHeight,
                                                     kMinWindowSide, kMaxWindowSide);
    if (width > height) {
        Log::Warning(Settings::FileOf("window.width") + ": the window size " +
                     std::to_string(width) + " x " + std::to_string(height) +
                     " is wider than tall and cannot fit the portrait " + "picture; the default " +
                     std::to_string(Screen::DefaultWidth) + " x " +
                     std::to_string(Screen::DefaultHeight) + " is used");
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    } else {
        Screen::SetSize(static_cast<int>(width), static_cast<int>(height));
    }
    Application::SetHeadless(options.headless || options.screenshot.has_value());
}

namespace {

// Reads the pictures' sizes now and decodes their pixels on a thread of their own.
void DecodeAhead(const std::vector<std::string>& paths) {
    std::vector<std::shared_ptr<Texture>> textures;
    for (const std::string& path : paths) {
        if (auto sheet = Resources::Load<SpriteSheet>(path)) {
            textures.push_back(sheet->texture);
        }
    }
    State().decodeAhead = std::make_unique<TextureDecodeAhead>(textures);
}

// The window. While its renderer is made (most of the time that takes), the first pictures start
// decoding and the sound device, the preference store and the fonts are opened, on a thread of
// their own. They wait for the window itself: a run that cannot show itself opens no device and
// makes no data folder, and the video starts with no other thread running (the desktop bus
// client it starts may fork, and a fork copies only the forking thread, with whatever locks the
// others held at that moment).
bool OpenWindow(Engine& engine, const HostOptions& options) {
    WindowOptions window;
    window.width = Screen::Width();
    window.height = Screen::Height();
    window.vsync = Settings::GetBool("window.vsync", true);
    window.renderer = Settings::GetString("window.renderer");
    AudioSystem& audio = engine.GetSystem<AudioSystem>();
    std::optional<StartupWork> work;
    window.created = [&work, &audio, &options] {
        work.emplace([&audio, &options] {
            DecodeAhead(options.picturesShownFirst);
            audio.OpenDevice();
            if (options.openPreferences) {
                PreferenceStore::Open(UserPaths::DataDirectory());
            }
            TextRasterizer::PrepareFonts();
        });
    };
    const bool opened = engine.GetSystem<WindowSystem>().Open(window);
    if (work) {
        work->Join();
    }
    if (!opened) {
        if (work && options.openPreferences) {
            PreferenceStore::Close();
        }
        return false;
    }
    // The steady scene is up when its first frame begins: the scene is active and no load is
    // under way. Once that frame is drawn, the pictures decoded ahead that the start-up did not
    // show (the loading screen's, when it was quick) go back to their files, before the present
    // needs its memory.
    engine.GetSystem<WindowSystem>().HoldStartup(
        kFirstStartupPictureAfter,
        [&engine, steadyScene = options.steadyScene] {
            const Scene* active = SceneManager::GetActiveScene();
            return !engine.IsLoadingScenes() && active != nullptr &&
                   (steadyScene < 0 || active->GetBuildIndex() == steadyScene);
        },
        [] {
            if (State().decodeAhead) {
                State().decodeAhead->ReleaseUnused();
                State().decodeAhead.reset();
            }
        });
    engine.SetClock(std::make_unique<SteadyFrameClock>());
    return true;
}

}  // namespace

bool Host::Open(Engine& engine, const HostOptions& options) {
    engine.GetSystem<DebugViewSystem>().SetEnabled(Settings::GetBool("debug.views"));
    if (options.screenshot) {
        DecodeAhead(options.picturesShownFirst);  // while the offscreen picture is made
        Offscreen() = std::make_unique<OffscreenTarget>(Screen::Width(), Screen::Height());
        if (!Offscreen()->IsValid()) {
            Offscreen().reset();
            return false;
        }
    } else if (!options.headless) {
        return OpenWindow(engine, options);
    }
    if (options.openPreferences) {
        PreferenceStore::Open(UserPaths::DataDirectory());
    }
    return true;
}

int Host::Run(Engine& engine, const HostOptions& options) {
    MainLoopOptions loop;
    loop.maxFrames = options.frames;
    loop.paceFrames = !options.screenshot && !options.headless;
    loop.afterFrame = options.afterFrame;
    RunMainLoop(engine, loop);
    int exitCode = 0;
    if (Offscreen() && !Offscreen()->SavePng(*options.screenshot)) {
        exitCode = 1;
    }
    Close();
    if (const int signal = QuitSignals::Received(); signal != 0) {
        return 128 + signal;
    }
    return exitCode;
}

void Host::Close() {
    State() = {};
}

}  // namespace engine
