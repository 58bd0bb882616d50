#pragma once

#include <iterator>
#include <ranges>
#include <vector>

#include "engine/core/Random.h"

namespace game {

// A uniformly chosen element of the sequence, using the engine's random generator; the default
// value of T (nullptr for pointers) for an empty sequence, and then no number is drawn.
template <std::ranges::input_range R>
std::ranges::range_value_t<R> GetRandom(R&& sequence) {
    using T = std::ranges::range_value_t<R>;
    std::vector<T> list(std::ranges::begin(sequence), std::ranges::end(sequence));
    if (list.empty()) {
        return T{};
    }
    const int index = engine::Random::Range(0, static_cast<int>(list.size()));
    return list[static_cast<std::size_t>(index)];
}

}  // namespace game
