/*
 * Turns the words after the program name into a CommandLine value or one error message.
 * ParseCommandLine reads the words once from left to right, converting each value as it meets it;
 * a sub-command takes the words that follow it. CheckCombination runs only after the last word,
 * because two clashing options may come in either order. Its helpers return a problem as an
 * optional string, where nullopt means no problem, while ParseCommandLine returns nullopt for
 * failure and puts the text in its error argument.
 */
#include "app/CommandLine.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>

namespace app {
namespace {

namespace fs = std::filesystem;

// The longest run --frames may ask for: enough for a year of frames, and small enough that a
// slip (a negative number, a pasted timestamp) is a usage error rather than a run without end.
constexpr long long kMaxFrames = std::numeric_limits<std::int32_t>::max();

// Accepts the text only when from_chars uses all of it: "12" passes, while "12x" stops at the x
// with ptr short of end, and "", "+12" and " 12" fail at once. A number too large for T gives an
// error code instead of wrapping.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

std::string SceneList(const std::vector<SceneChoice>& scenes) {
    std::string list;
    for (const auto& [index, name] : scenes) {
        list += (list.empty() ? "" : ", ") + std::to_string(index) + " (" + name + ")";
    }
    return list.empty() ? "none" : list;
}

bool IsStartScene(int index, const std::vector<SceneChoice>& scenes) {
    return std::any_of(scenes.begin(), scenes.end(),
                       [&](const SceneChoice& s) { return s.first == index; });
}

// Two paths that reach the same file: the same name once made absolute and tidied, or, for files
// that exist, the same file on disk (links).
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // The tidying works on the text alone, so it also matches files that do not exist yet:
    // "out/../run.txt" and "run.txt" become the same path.
    const fs::path pa = fs::absolute(a, ec).lexically_normal();
    const fs::path pb = fs::absolute(b, ec).lexically_normal();
    if (pa == pb) {
        return true;
    }
    // A link shows only on disk, and fs::equivalent needs files that exist; a name not yet on disk
    // therefore counts as a different file.
    return fs::exists(pa, ec) && fs::exists(pb, ec) && fs::equivalent(pa, pb, ec);
}

// A screenshot needs a .png name in a folder that exists and can be written.
std::optional<std::string> ScreenshotProblem(const std::string& file) {
    const fs::path path(file);
    std::string extension = path.extension().string();
    // The extension is compared in lower case, so shot.PNG passes. The lambda takes unsigned char
    // because tolower is undefined for negative values, which a plain char may hold for bytes
    // above 127.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".png") {
        return "--screenshot writes a PNG picture: the name must end in .png, not '" + file + "'";
    }
    std::error_code ec;
    // A folder may itself be called shots.png, which the extension test lets through.
    if (fs::is_directory(path, ec)) {
        return "--screenshot '" + file + "' is a folder";
    }
    // A bare name such as shot.png has an empty parent path, which is no folder; it stands for the
    // current one.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        return "--screenshot cannot be written: the folder '" + folder.string() +
               "' does not exist";
    }
    // Trying is the only sure test (permissions, read-only mounts, special file systems).
    std::string probe = (folder / ".slingclimb-write-test-XXXXXX").string();
    // mkstemp replaces the six X in place and creates a new file under that name, so no existing
    // file is touched and probe afterwards holds the name that unlink needs.
    const int fd = mkstemp(probe.data());
    if (fd < 0) {
        return "--screenshot cannot be written into the folder '" + folder.string() +
               "': " + std::strerror(errno);
    }
    close(fd);
    unlink(probe.c_str());
    return std::nullopt;
}

// Checks between options, after every option has been read.
std::optional<std::string> CheckCombination(const CommandLine& cl,
                                            const std::vector<SceneChoice>& startScenes) {
    if (cl.scene && !IsStartScene(*cl.scene, startScenes)) {
        return "--scene " + std::to_string(*cl.scene) +
               " is not a scene that can be started; valid: " + SceneList(startScenes);
    }
    if (cl.screenshot) {
        if (auto problem = ScreenshotProblem(*cl.screenshot)) {
            return problem;
        }
    }
    // A file written by the run must not be one it reads (or another one it writes): opening it
    // for writing would empty it first.
    const std::vector<std::pair<const char*, const std::optional<std::string>*>> outputs = {
        {"--record", &cl.recordFile}, {"--screenshot", &cl.screenshot}};
    // Both lists hold pointers to the fields of cl, which lets the loop tell an option from itself
    // by address. Settings and replay appear only here because they are read, not written.
    const std::vector<std::pair<const char*, const std::optional<std::string>*>> files = {
        {"--replay", &cl.replayFile},
        {"--settings", &cl.settingsFile},
        {"--record", &cl.recordFile},
        {"--screenshot", &cl.screenshot}};
    for (const auto& [outName, out] : outputs) {
        for (const auto& [otherName, other] : files) {
            // An option is not compared with itself, nor with one that was not given. So --record
            // run.txt with --replay run.txt is refused, while --settings and --replay naming one
            // file is not, since neither is an output.
            if (out == other || !out->has_value() || !other->has_value()) {
                continue;
            }
            if (SameFile(**out, **other)) {
                return std::string(outName) + " and " + otherName + " name the same file '" +
                       **out + "'; it would be overwritten";
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// The upper limit of --frames is written out by hand in this text and has to follow kMaxFrames.
std::string UsageText() {
    return "Usage: slingclimb [options]\n"
           "       slingclimb save export [--data-dir DIR]\n"
           "       slingclimb save import FILE [--data-dir DIR]\n"
           "       slingclimb check-stages [--quick] [--write-routes] [FILE...]\n"
           "\n"
           "Options:\n"
           "  --headless         run without a window or audio device, 1/60 s per frame\n"
           "  --frames N         stop after N frames (1 to 2147483647)\n"
           "  --data-dir DIR     where the saved data lives (default: $XDG_DATA_HOME/slingclimb)\n"
           "  --settings FILE    configuration file (default: "
           "$XDG_CONFIG_HOME/slingclimb/settings.json)\n"
           "  --scene N          start with scene N after the set-up scene (development)\n"
           "  --state-json       print a JSON summary of the state at exit\n"
           "  --screenshot FILE  render offscreen and write the last frame to a PNG file (without\n"
           "                     --frames: once the first scene has faded in)\n"
           "  --record FILE      write the input events of this run to FILE\n"
           "  --replay FILE      play the input events of FILE instead of the mouse\n"
           "  --offline          behave as if there were no network\n"
           "  --autoplay         a bot plays through the touch input: from the title, every stage\n"
           "                     until stage 1 comes round again; with --scene 4, one run\n"
           "  --autoplay=miss    the same, missing once on purpose first (and continuing)\n"
           "  --autoplay=shop    the same, buying the cheapest affordable skin on the title\n"
           "  --autoplay=decline the same, missing once on purpose and declining the continue\n"
           "  --debug-panel      show the developer panel's switch in every scene\n"
           "  --startup-probe N  (benchmarks) print the monotonic time of scene N's first frame, "
           "then quit\n"
           "  --help, --version\n"
           "\n"
           "In the window: the mouse is the finger, Escape is the back key, F11 or Alt+Enter\n"
           "toggles full screen. Settings: assets/settings.json, overridden by --settings FILE or\n"
           "$XDG_CONFIG_HOME/slingclimb/settings.json.\n"
           "Exit status: 0 done, 1 the game could not start or its output could not be written,\n"
           "2 a command-line error, 128+N ended by signal N.\n";
}

// A repeated option overwrites its earlier value, so the last one counts. error is written only on
// the paths that return nullopt.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            const std::vector<SceneChoice>& startScenes,
                                            std::string& error) {
    CommandLine cl;
    // Fetches the word after a flag and moves i onto it, so the loop's own ++i goes on to the next
    // option. With --frames 60 --offline, i goes from 0 to 1, "60" is returned, and the loop
    // continues at 2. On nullptr the error is already set.
    auto value = [&](std::size_t& i, const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return nullptr;
        }
        if (args[i + 1].empty()) {
            // An empty variable in a script must not fall back to a default folder or file.
            error = flag + " needs a value, not an empty text";
            return nullptr;
        }
        return &args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        // a stays bound to the flag after value has moved i, so the messages and comparisons below
        // can still use it.
        const std::string& a = args[i];
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--frames") {
            const std::string* v = value(i, a);
            if (v == nullptr)
                return std::nullopt;
            long long frames = 0;
            // The number is read as signed and wide, so that -5 or 2147483648 parses and then
            // fails the range test. 0 is refused too, because in CommandLine it means no limit.
            if (!ParseNumber(*v, frames) || frames < 1 || frames > kMaxFrames) {
                error = "--frames needs a whole number from 1 to " + std::to_string(kMaxFrames) +
                        ", not '" + *v + "'";
                return std::nullopt;
            }
            cl.frames = static_cast<std::uint64_t>(frames);
        } else if (a == "--scene" || a == "--startup-probe") {
            const std::string* v = value(i, a);
            if (v == nullptr)
                return std::nullopt;
            int scene = 0;
            // Any int passes, negative ones included; CheckCombination later holds --scene to the
            // startable scenes.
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
        } else if (a == "--autoplay") {
            // The four forms share one field, so the last one given wins. main turns the numbers
            // into AutoplayMode values, 4 being Decline.
            cl.autoplay = 1;
        } else if (a == "--autoplay=miss") {
            cl.autoplay = 2;
        } else if (a == "--autoplay=shop") {
            cl.autoplay = 3;
        } else if (a == "--autoplay=decline") {
            cl.autoplay = 4;
        } else if (a == "--offline") {
            cl.offline = true;
        } else if (a == "--debug-panel") {
            cl.debugPanel = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (!a.starts_with("--") && cl.command.empty()) {
            // A sub-command takes the rest, except the global flags it may carry.
            for (; i < args.size(); ++i) {
                // The loop starts at the current word, so the command's own name is stored first.
                // Words such as --quick are kept for the command; only --data-dir is taken out.
                // For example, save import f --data-dir d gives the command {save, import, f} and
                // dataDir d. Afterwards i is past the last word, which ends the outer loop too.
                if (args[i] == "--data-dir") {
                    const std::string* v = value(i, args[i]);
                    if (v == nullptr)
                        return std::nullopt;
                    cl.dataDir = *v;
                } else if (args[i].empty()) {
                    error = cl.command.empty()
                                ? "an empty command"
                                : "'" + cl.command.front() + "' needs values, not an empty text";
                    return std::nullopt;
                } else {
                    cl.command.push_back(args[i]);
                }
            }
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Help, version and sub-commands return before the combination checks, so --help works even
    // beside an unusable --screenshot, and no probe file is made for them. A malformed or unknown
    // option has already failed in the loop.
    if (cl.help || cl.version || !cl.command.empty()) {
        return cl;
    }
    if (auto problem = CheckCombination(cl, startScenes)) {
        error = *problem;
        return std::nullopt;
    }
    return cl;
}

}  // namespace app
