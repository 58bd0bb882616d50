#include "support/BenchSupport.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "support/XvfbServer.h"

namespace bench {
namespace {

// The X server StartXvfbIfNeeded started, while it runs.
std::unique_ptr<testing_support::XvfbServer>& OwnServer() {
    static std::unique_ptr<testing_support::XvfbServer> server;
    return server;
}

}  // namespace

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

std::vector<std::size_t> Slowest(const std::vector<double>& ms, std::size_t count) {
    std::vector<std::size_t> order(ms.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    count = std::min(count, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<long>(count), order.end(),
                      [&](std::size_t a, std::size_t b) { return ms[a] > ms[b]; });
    order.resize(count);
    return order;
}

pid_t StartXvfbIfNeeded(const char* who) {
    if (std::getenv("DISPLAY") != nullptr) {
        return 0;
    }
    // Xvfb picks the display number itself: two benchmarks started at once by different people
    // never end up on one server (where windows overlap, take each other's focus and share the
    // server's time, and the first to finish takes the other's server down with it).
    auto server = std::make_unique<testing_support::XvfbServer>(1600, 1200);
    if (!server->IsRunning()) {
        std::fprintf(stderr, "%s: Xvfb did not start\n", who);
        return -1;
    }
    const pid_t pid = server->Pid();
    OwnServer() = std::move(server);
    return pid;
}

void StopXvfb(pid_t pid) {
    if (pid > 0 && OwnServer() && OwnServer()->Pid() == pid) {
        OwnServer().reset();
    }
}

SDL_Renderer* CreateBareRenderer(SDL_Window* window, bool software) {
    SDL_Renderer* renderer = nullptr;
    if (window != nullptr && !software) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (window != nullptr && renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
    }
    return renderer;
}

SDL_Renderer* WindowRenderer() {
    for (Uint32 id = 1; id < 64; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            return SDL_GetRenderer(window);
        }
    }
    return nullptr;
}

}  // namespace bench
