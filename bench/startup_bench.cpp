// Start-up time and peak memory: from exec to the first presented frame of the title scene, for
// the game headless and windowed (under Xvfb, started here when there is no display), beside a
// bare SDL2 program that opens the same window, loads one font and presents one frame. Each is run
// 10 times, the three in turn (each round starting one later); the benchmark prints the median and
// worst time, the median peak memory, and the ratios to the bare program. Goals: headless under 15
// ms; windowed at most 1.2 x the bare program's time and 1.25 x its peak memory.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Sample {
    double ms = -1;
    double peakMiB = -1;
};

// Runs the program; the time is from just before exec to the "startup-probe" line it prints.
Sample RunOnce(const std::vector<std::string>& args) {
    int pipefd[2];
    if (pipe(pipefd) != 0) {
        return {};
    }
    const long long start = NowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipefd[1], 1);
        close(pipefd[0]);
        close(pipefd[1]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        std::vector<char*> argv;
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipefd[1]);
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(pipefd[0], buffer, sizeof buffer)) > 0) {
        out.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipefd[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Sample s;
    const auto at = out.find("startup-probe ");
    if (at != std::string::npos && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        const long long probe = std::atoll(out.c_str() + at + 14);
        s.ms = static_cast<double>(probe - start) / 1e6;
        s.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    return s;
}

struct Summary {
    double medianMs = -1, worstMs = -1, medianMiB = -1;
    int failures = 0;
};

// The samples of one program, taken in turn with the others' so that a change in the machine's
// load reaches all of them alike.
struct Series {
    Series(const char* label, std::vector<std::string> args)
        : label(label), args(std::move(args)) {}

    const char* label;
    std::vector<std::string> args;
    std::vector<double> times, peaks;
    int failures = 0;

    void Run() {
        const Sample s = RunOnce(args);
        if (s.ms < 0) {
            ++failures;
            return;
        }
        times.push_back(s.ms);
        peaks.push_back(s.peakMiB);
    }

    Summary Report(int runs) {
        Summary summary;
        summary.failures = failures;
        if (!times.empty()) {
            std::sort(times.begin(), times.end());
            std::sort(peaks.begin(), peaks.end());
            summary.medianMs = times[times.size() / 2];
            summary.worstMs = times.back();
            summary.medianMiB = peaks[peaks.size() / 2];
        }
        std::printf(
            "%-22s median %8.1f ms   worst %8.1f ms   peak memory %7.1f MiB   (%d runs, %d "
            "failed)\n",
            label, summary.medianMs, summary.worstMs, summary.medianMiB, runs, summary.failures);
        return summary;
    }
};

// Starts Xvfb on a free display when there is none; returns its pid (0 if none was needed).
pid_t EnsureDisplay() {
    if (std::getenv("DISPLAY") != nullptr) {
        return 0;
    }
    for (int display = 99; display < 140; ++display) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
        if (std::filesystem::exists(socket)) {
            continue;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            const std::string name = ":" + std::to_string(display);
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1080x1920x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
        return pid;
    }
    return 0;
}

}  // namespace

// Usage: startup_bench [RUNS] [OTHER_GAME_EXECUTABLE]
int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    char dataTemplate[] = "/tmp/slingclimb-startup-XXXXXX";
    const std::string dataDir = mkdtemp(dataTemplate);
    const std::string game = SLINGCLIMB_EXECUTABLE;
    const std::string bare = SLINGCLIMB_BARE_STARTUP;

    std::printf("start-up: exec to the first presented frame of the title scene\n");
    Series headlessRuns{"game, headless",
                        {game, "--headless", "--startup-probe", "3", "--data-dir", dataDir}};
    Series bareRuns{"bare SDL2 program", {bare}};
    Series windowedRuns{"game, windowed", {game, "--startup-probe", "3", "--data-dir", dataDir}};
    // A second build of the game (the one before a change), measured in the same turns.
    const std::string other = argc > 2 ? argv[2] : "";
    Series otherHeadless{"other game, headless",
                         {other, "--headless", "--startup-probe", "3", "--data-dir", dataDir}};
    Series otherWindowed{"other game, windowed",
                         {other, "--startup-probe", "3", "--data-dir", dataDir}};
    std::vector<Series*> turns = {&headlessRuns, &bareRuns, &windowedRuns};
    if (!other.empty()) {
        turns.insert(turns.end(), {&otherHeadless, &otherWindowed});
    }
    const pid_t xvfb = EnsureDisplay();
    // Each round starts one program later, so that each follows every other equally often: a
    // windowed run right after another pays for the X server still tearing the last one down
    // (about a tenth more, for the same program, when the order is fixed).
    for (int i = 0; i < runs; ++i) {
        for (std::size_t t = 0; t < turns.size(); ++t) {
            turns[(t + static_cast<std::size_t>(i)) % turns.size()]->Run();
        }
    }
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    std::filesystem::remove_all(dataDir);
    const Summary headless = headlessRuns.Report(runs);
    const Summary bareRun = bareRuns.Report(runs);
    const Summary windowed = windowedRuns.Report(runs);
    if (!other.empty()) {
        const Summary h = otherHeadless.Report(runs);
        const Summary w = otherWindowed.Report(runs);
        if (bareRun.medianMs > 0 && w.medianMs > 0) {
            std::printf("other: windowed / bare %.2f, headless %.1f ms\n",
                        w.medianMs / bareRun.medianMs, h.medianMs);
        }
    }

    if (bareRun.medianMs > 0 && windowed.medianMs > 0) {
        std::printf("windowed / bare: time %.2f (goal <= 1.2), peak memory %.2f (goal <= 1.25)\n",
                    windowed.medianMs / bareRun.medianMs, windowed.medianMiB / bareRun.medianMiB);
    }
    std::printf("headless: %.1f ms (goal < 15 ms)\n", headless.medianMs);
    return headless.failures + windowed.failures + bareRun.failures == 0 ? 0 : 1;
}
