#pragma once

#include <cstdint>

namespace game {

// Active: ads are requested from the ad network. InActive: a rewarded request grants its reward at
// once and an interstitial request does nothing.
enum class AdvertisingMode : std::int32_t {
    Active = 0,
    InActive = 1,
};

}  // namespace game
