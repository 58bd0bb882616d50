#include "engine/core/Random.h"

#include <random>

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

}  // namespace

void Random::InitState(std::uint32_t seed) {
    State().generator.seed(seed);
    State().draws = 0;
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    ++State().draws;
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
