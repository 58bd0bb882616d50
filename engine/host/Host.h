#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    // The pictures the first frames show (resource paths of pictures, in the order they appear):
    // in runs that draw, they are read while the window opens and decoded on a thread of their
    // own, ready for their first draw.
    std::vector<std::string> picturesShownFirst;
    // The start-up's frames run until this scene (build index) begins its first frame; -1: until
    // the first frame no scene load is part of. The window presents them without waiting for
    // vsync and draws none of them unless the start-up runs long (WindowSystem::HoldStartup).
    int steadyScene = -1;
    // Open opens the preference store in the user's data folder once what the frames are shown
    // on exists (for a window, while its renderer is made): a run that cannot show itself makes
    // no data folder.
    bool openPreferences = false;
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
    // Makes what the frames are shown on: the window and the sound device, or the offscreen
    // picture of a screenshot run (headless runs need neither), then opens the preference store
    // if asked to. Returns false, with the reason logged, when that cannot be made; the run
    // should then end before it makes anything else.
    static bool Open(Engine& engine, const HostOptions& options);
    // Runs frames (after Open) until the application quits, a quit signal arrives or the frame
    // limit is reached, then sends OnApplicationQuit and writes the screenshot. Returns the
    // process exit code: 0, 1 when the screenshot could not be written, 128 + N when signal N
    // ended the run.
    static int Run(Engine& engine, const HostOptions& options);
    // Lets go of what Open made (Run does this itself).
    static void Close();
};

}  // namespace engine
