#include "support/BenchSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace bench {

Stats Summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    Stats s;
    if (ms.empty()) {
        return s;
    }
    s.median = ms[ms.size() / 2];
    s.p99 = ms[std::min(ms.size() - 1,
                        static_cast<std::size_t>(static_cast<double>(ms.size()) * 0.99))];
    return s;
}

pid_t StartXvfbIfNeeded(const char* who) {
    if (std::getenv("DISPLAY") != nullptr) {
        return 0;
    }
    for (int display = 90; display < 120; ++display) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
        if (std::filesystem::exists(socket) ||
            std::filesystem::exists("/tmp/.X" + std::to_string(display) + "-lock")) {
            continue;
        }
        const std::string name = ":" + std::to_string(display);
        const pid_t pid = fork();
        if (pid == 0) {
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!std::filesystem::exists(socket)) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            std::fprintf(stderr, "%s: Xvfb did not start\n", who);
            return -1;
        }
        setenv("DISPLAY", name.c_str(), 1);
        return pid;
    }
    std::fprintf(stderr, "%s: no free X display number from :90 to :119\n", who);
    return -1;
}

void StopXvfb(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

}  // namespace bench
