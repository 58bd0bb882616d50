#include "app/CommandLine.h"

#include <charconv>

namespace app {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string UsageText() {
    return "Usage: slingclimb [options]\n"
           "       slingclimb save export [--data-dir DIR]\n"
           "       slingclimb save import FILE [--data-dir DIR]\n"
           "\n"
           "Options:\n"
           "  --headless         run without a window or audio device, 1/60 s per frame\n"
           "  --frames N         stop after N frames\n"
           "  --data-dir DIR     where the saved data lives (default: $XDG_DATA_HOME/slingclimb)\n"
           "  --settings FILE    configuration file (default: "
           "$XDG_CONFIG_HOME/slingclimb/settings.json)\n"
           "  --scene N          start with scene N after the set-up scene (development)\n"
           "  --state-json       print a JSON summary of the state at exit\n"
           "  --screenshot FILE  render the last frame offscreen to a PNG file\n"
           "  --record FILE      write the input events of this run to FILE\n"
           "  --replay FILE      play the input events of FILE instead of the mouse\n"
           "  --offline          behave as if there were no network\n"
           "  --startup-probe N  (benchmarks) print the monotonic time of scene N's first frame, "
           "then quit\n"
           "  --help, --version\n"
           "\n"
           "In the window: the mouse is the finger, Escape is the back key, F11 or Alt+Enter\n"
           "toggles full screen. Settings: assets/settings.json, overridden by --settings FILE or\n"
           "$XDG_CONFIG_HOME/slingclimb/settings.json.\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
    CommandLine cl;
    auto value = [&](std::size_t& i, const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--frames") {
            const std::string* v = value(i, a);
            if (v == nullptr)
                return std::nullopt;
            if (!ParseNumber(*v, cl.frames)) {
                error = "--frames needs a whole number, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--scene" || a == "--startup-probe") {
            const std::string* v = value(i, a);
            if (v == nullptr)
                return std::nullopt;
            int scene = 0;
            if (!ParseNumber(*v, scene)) {
                error = a + " needs a build index, not '" + *v + "'";
                return std::nullopt;
            }
            (a == "--scene" ? cl.scene : cl.startupProbe) = scene;
        } else if (a == "--data-dir" || a == "--settings" || a == "--screenshot" ||
                   a == "--record" || a == "--replay") {
            const std::string* v = value(i, a);
            if (v == nullptr)
                return std::nullopt;
            if (a == "--data-dir")
                cl.dataDir = *v;
            if (a == "--settings")
                cl.settingsFile = *v;
            if (a == "--screenshot")
                cl.screenshot = *v;
            if (a == "--record")
                cl.recordFile = *v;
            if (a == "--replay")
                cl.replayFile = *v;
        } else if (a == "--state-json") {
            cl.stateJson = true;
        } else if (a == "--offline") {
            cl.offline = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (!a.starts_with("--") && cl.command.empty()) {
            // A sub-command takes the rest, except the global flags it may carry.
            for (; i < args.size(); ++i) {
                if (args[i] == "--data-dir") {
                    const std::string* v = value(i, args[i]);
                    if (v == nullptr)
                        return std::nullopt;
                    cl.dataDir = *v;
                } else {
                    cl.command.push_back(args[i]);
                }
            }
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return cl;
}

}  // namespace app
