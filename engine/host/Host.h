#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace engine {

class Engine;

struct HostOptions {
    bool headless = false;     // no window, no sound device, 1/60 s frames as fast as possible
    std::uint64_t frames = 0;  // stop after this many frames (0: until quit)
    std::optional<std::filesystem::path> screenshot;  // render offscreen, write the last frame
    std::optional<std::filesystem::path> settingsFile;
    bool offline = false;
    // Called after every frame; returning false ends the run (as a quit would).
    std::function<bool()> afterFrame;
};

// Starts and runs the desktop application around an engine: settings, resource loaders, the
// window (or the offscreen picture), the sound device and the frame loop.
class Host {
public:
    // Registers the loaders of every engine resource kind (textures, sprite sheets, audio and
    // video clips) with Resources. Idempotent; tests call it too.
    static void RegisterResourceLoaders();
    // Before the engine exists: loads the settings (defaults from the resource root's
    // settings.json), applies --offline, and fixes the headless screen size.
    static void Configure(const HostOptions& options);
    // Runs frames until the application quits or the frame limit is reached, then sends
    // OnApplicationQuit. Returns the process exit code (1 when the window or the screenshot
    // could not be made).
    static int Run(Engine& engine, const HostOptions& options);
};

}  // namespace engine
