#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;

// What the windowed benchmarks share: frame-time summaries, an X server of their own and the bare
// loops' renderer.
namespace bench {

using Clock = std::chrono::steady_clock;

struct Stats {
    double median = 0.0;
    double p99 = 0.0;
};

// Median and 99th percentile of frame times (milliseconds); zeros for none.
Stats Summarise(std::vector<double> ms);

// The indices of the `count` largest times, largest first (for the lists of the slowest frames).
std::vector<std::size_t> Slowest(const std::vector<double>& ms, std::size_t count);

// Milliseconds since `start`.
inline double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Starts Xvfb on a display number it picks and points DISPLAY at it when DISPLAY is unset;
// returns its process id, 0 when a display was already set, -1 (with a message naming `who`) on
// failure.
pid_t StartXvfbIfNeeded(const char* who);
// Ends what StartXvfbIfNeeded started.
void StopXvfb(pid_t pid);

// A bare loop's renderer for `window`: the accelerated one unless `software`, else (or when that
// fails) the software one. nullptr, with SDL's reason printed, when there is no window or neither
// can be made: timing calls that fail at once would make a bare loop that looks impossibly fast.
SDL_Renderer* CreateBareRenderer(SDL_Window* window, bool software = false);
// The renderer of the engine's window (the only window the process has); nullptr without one.
SDL_Renderer* WindowRenderer();

}  // namespace bench
