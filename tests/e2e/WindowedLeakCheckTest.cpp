#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "e2e/RunGame.h"
#include "support/XvfbServer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The windowed game under the sanitizers ends cleanly: what system libraries keep until exit is
// suppressed by library name, which needs them kept mapped until the leak check.
TEST(WindowedLeakCheck, TheWindowedGameExitsCleanly) {
    const testing_support::XvfbServer display(720, 1280);
    ASSERT_TRUE(display.IsRunning()) << "Xvfb did not start";
    const auto run = e2e::RunGame({"--frames", "30", "--data-dir", e2e::FreshDataDir()},
                                  {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"});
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
