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
        char pattern[] = "/tmp/slingclimb-e2e-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempRoot() {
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
    static int counter = 0;
    const std::string outPath = (Root().path / ("out" + std::to_string(++counter))).string();
    const std::string errPath = outPath + ".err";
    std::vector<std::string> argvStore{SLINGCLIMB_EXECUTABLE};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStore) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        // Keep the user's own config and data out of the run.
        setenv("XDG_CONFIG_HOME", (Root().path / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (Root().path / "xdg-data").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const std::string& name : unset) {
            unsetenv(name.c_str());
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
    return result;
}

}  // namespace e2e
