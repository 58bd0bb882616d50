#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "e2e/RunGame.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// An Xvfb server on a display number it picks itself (other programs may run servers too).
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        _pid = fork();
        if (_pid == 0) {
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "720x1280x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buffer[16] = {};
        const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        if (n > 1) {
            const std::string number(buffer, static_cast<std::size_t>(n - 1));
            if (AcceptsConnections("/tmp/.X11-unix/X" + number)) {
                _display = ":" + number;
            }
        }
    }
    ~VirtualDisplay() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    const std::string& Name() const { return _display; }

private:
    static bool AcceptsConnections(const std::string& socketPath) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
            const bool connected =
                connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
            close(fd);
            if (connected) {
                return true;
            }
            usleep(50'000);
        }
        return false;
    }

    pid_t _pid = -1;
    std::string _display;
};

// The windowed game under the sanitizers ends cleanly: what system libraries keep until exit is
// suppressed by library name, which needs them kept mapped until the leak check.
TEST(WindowedLeakCheck, TheWindowedGameExitsCleanly) {
    const VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start or takes no connections";
    setenv("DISPLAY", display.Name().c_str(), 1);
    const auto run = e2e::RunGame({"--frames", "30", "--data-dir", e2e::FreshDataDir()},
                                  {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"});
    unsetenv("DISPLAY");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("LeakSanitizer"), std::string::npos) << run.err;
}

#if defined(__SANITIZE_ADDRESS__)
// The suppressions leave leaks of our own reported.
TEST(WindowedLeakCheck, ALeakOfOursIsStillReported) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        volatile char* leaked = new char[4096];
        leaked[0] = 1;
        leaked = nullptr;
        _exit(__lsan_do_recoverable_leak_check() != 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the leak was not reported";
}
#endif

}  // namespace
