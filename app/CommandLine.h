#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = false;
    std::uint64_t frames = 0;  // 0: until quit
    std::optional<std::string> dataDir;
    std::optional<std::string> settingsFile;
    std::optional<std::string> screenshot;
    std::optional<std::string> recordFile;
    std::optional<std::string> replayFile;
    std::optional<int> scene;
    // Benchmarks: print the monotonic clock when the first frame of this scene has been presented,
    // then quit.
    std::optional<int> startupProbe;
    bool stateJson = false;
    // --autoplay: 1 plays, 2 (--autoplay=miss) misses once on purpose first, 3 (--autoplay=shop)
    // also buys skins.
    int autoplay = 0;
    bool offline = false;
    // Development: keep the debug panel (also the "debug.panel" setting).
    bool debugPanel = false;
    bool help = false;
    bool version = false;
    // A sub-command ("save export", "check-stages") and its own arguments.
    std::vector<std::string> command;
};

// A scene the command line may name: its build index and name.
using SceneChoice = std::pair<int, std::string>;

// Parses argv and checks what can be checked before anything is opened or made: numbers in
// range, no empty paths, a first scene among `startScenes` (the scenes --scene may start), a
// screenshot that is a .png in a writable folder, and no file that is written and also read. On
// a bad argument returns nullopt and sets `error` to a message naming it (a usage error).
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            const std::vector<SceneChoice>& startScenes,
                                            std::string& error);

std::string UsageText();

}  // namespace app
