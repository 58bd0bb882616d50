#pragma once

#include <cstdint>

namespace engine {

// The engine's one random generator (deterministic for a given seed; headless runs seed it).
class Random {
public:
    static void InitState(std::uint32_t seed);
    // An integer in [min, max); min when the range is empty.
    static int Range(int min, int max);
    // A float in [min, max].
    static float Range(float min, float max);
    // How many numbers have been drawn since the last InitState (tests use it to see that a
    // draw did or did not happen).
    static std::uint64_t DrawCount();
};

}  // namespace engine
