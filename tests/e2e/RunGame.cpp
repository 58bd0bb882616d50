/*
 * Runs the game executable as a child process and returns its exit status with the text of both
 * output streams. Output files, saved-data folders and game copies sit under one temporary root,
 * which is made on first use and removed when the test program exits. Numbered names from static
 * counters keep one call's files apart from the next.
 */
#include "e2e/RunGame.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TempRoot {
    std::filesystem::path path;
    TempRoot() {
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
        char pattern[] = "/tmp/slingclimb-e2e-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempRoot() {
        // With an error_code a failed removal does not throw out of the destructor, which would
        // end the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

TempRoot& Root() {
    static TempRoot root;
    return root;
}

}  // namespace

std::string FreshDataDir() {
    static int counter = 0;
    auto dir = Root().path / ("data" + std::to_string(++counter));
    std::filesystem::create_directories(dir);
    return dir.string();
}

RunResult RunGame(const std::vector<std::string>& args, const std::vector<std::string>& unset) {
    RunOptions options;
    options.unset = unset;
    return RunGame(args, options);
}

GameCopy CopyOfTheGame() {
    static int counter = 0;
    const auto dir = Root().path / ("game" + std::to_string(++counter));
    std::filesystem::create_directories(dir);
    GameCopy copy{(dir / "slingclimb").string(), (dir / "assets").string()};
    // A hard link where the file system allows it: the executable is large.
    std::error_code ec;
    std::filesystem::create_hard_link(SLINGCLIMB_EXECUTABLE, copy.executable, ec);
    if (ec) {
        std::filesystem::copy_file(SLINGCLIMB_EXECUTABLE, copy.executable);
    }
    // The assets are copied, not linked, so a test can delete or edit one without touching the
    // source folder.
    std::filesystem::copy(SLINGCLIMB_SOURCE_ASSETS_DIR, copy.assets,
                          std::filesystem::copy_options::recursive);
    return copy;
}

RunResult RunGame(const std::vector<std::string>& args, const RunOptions& options) {
    static int counter = 0;
    const std::string outPath = (Root().path / ("out" + std::to_string(++counter))).string();
    const std::string errPath = outPath + ".err";
    std::vector<std::string> argvStore{options.executable.empty() ? SLINGCLIMB_EXECUTABLE
                                                                  : options.executable};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    // These pointers lead into the strings of argvStore, which must stay unchanged until execv.
    std::vector<char*> argv;
    for (auto& a : argvStore) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        // Files take the output because the parent reads it only after the child has ended; a full
        // pipe would block the child.
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        // Keep the user's own config and data out of the run.
        setenv("XDG_CONFIG_HOME", (Root().path / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (Root().path / "xdg-data").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Removals follow the defaults, so they can take a dummy driver away; a name that is also
        // in `set` ends up set.
        for (const std::string& name : options.unset) {
            unsetenv(name.c_str());
        }
        for (const auto& [name, value] : options.set) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        if (options.inChild) {
            options.inChild();
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips static destructors, so the child does not
        // delete the root folder its parent still uses.
        _exit(127);
    }
    // This comes before waitpid, so the id still belongs to the child even if it has already
    // ended.
    if (options.whileRunning) {
        options.whileRunning(pid);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult result;
    // A run ended by a signal gives 128 plus its number, as a shell does: SIGTERM (15) becomes
    // 143.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
    return result;
}

}  // namespace e2e
