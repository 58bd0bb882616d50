#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the real executable with the arguments (no shell involved) and collects its output. The
// run gets SDL's dummy drivers unless `unset` names variables to remove from its environment.
RunResult RunGame(const std::vector<std::string>& args, const std::vector<std::string>& unset = {});

struct RunOptions {
    std::string executable;  // empty: the game that was built
    std::vector<std::string> unset;
    std::vector<std::pair<std::string, std::string>> set;  // after the dummy drivers are set
    // Called with the running process's id; the run is then waited for.
    std::function<void(pid_t)> whileRunning;
    // Called in the child just before the executable starts (to set a limit or redirect a
    // stream).
    std::function<void()> inChild;
};
RunResult RunGame(const std::vector<std::string>& args, const RunOptions& options);

// A copy of the game whose packaged resources (a folder "assets" beside it) can be changed; the
// copy goes when the test program ends.
struct GameCopy {
    std::string executable;
    std::string assets;
};
GameCopy CopyOfTheGame();

// A fresh empty folder for saved data, removed when the test program ends.
std::string FreshDataDir();

}  // namespace e2e
