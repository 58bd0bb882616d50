#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <type_traits>

namespace engine {

// Equality as the platform's collections see it (its Equals): like ==, except that a NaN equals
// every NaN, so a list finds a NaN it holds and a dictionary has at most one NaN key.
template <class T>
constexpr bool SameValue(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return a == b || (a != a && b != b);  // only a NaN differs from itself
    } else {
        return a == b;
    }
}

struct SameValueEqual {
    template <class T>
    bool operator()(const T& a, const T& b) const {
        return SameValue(a, b);
    }
};

// A hash that agrees with SameValue: every NaN hashes alike, and so do 0 and -0.
struct SameValueHash {
    template <class T>
    std::size_t operator()(const T& value) const {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(value)) {
                return 0x7FC00000u;
            }
            if (value == 0) {
                return 0;
            }
        }
        return std::hash<T>{}(value);
    }
};

}  // namespace engine
