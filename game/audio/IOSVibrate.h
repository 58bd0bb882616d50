#pragma once

namespace game {

// The iOS haptics entry point. This build has none: an iOS build gives CommonVibrator its own
// haptics instead.
class IOSVibrate {
public:
    static void StartVibration(int /*n*/) {}
};

}  // namespace game
