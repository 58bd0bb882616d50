#pragma once

namespace engine {

// The next value of a collection's change counter. The counter wraps around at the end of its
// range, as the platform's unchecked arithmetic does; stored data may carry any value.
constexpr int NextChangeCount(int count) {
    return static_cast<int>(static_cast<unsigned>(count) + 1u);
}

}  // namespace engine
