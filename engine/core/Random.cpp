/*
 * Serves all draws from one process-wide Mersenne Twister and counts them. InitState restarts both
 * the sequence and the count, and a process-state reset returns to the fixed default seed.
 */
#include "engine/core/Random.h"

#include <random>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

struct RandomState {
    std::mt19937 generator{5489u};
    std::uint64_t draws = 0;
};

RandomState& State() {
    static RandomState state;
    return state;
}

// Back to the defaults when an engine is torn down (see ProcessState.h).
[[maybe_unused]] const bool kResetRegistered =
    RegisterProcessStateReset([] { State() = RandomState{}; });

}  // namespace

void Random::InitState(std::uint32_t seed) {
    State().generator.seed(seed);
    State().draws = 0;
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // An empty range has already returned, so it neither advances the generator nor counts.
    ++State().draws;
    // This distribution includes both ends: Range(0, 3) draws from 0 to 2.
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(State().generator);
}

float Random::Range(float min, float max) {
    if (max <= min) {
        return min;
    }
    ++State().draws;
    std::uniform_real_distribution<float> dist(min, max);
    return dist(State().generator);
}

std::uint64_t Random::DrawCount() {
    return State().draws;
}

}  // namespace engine
