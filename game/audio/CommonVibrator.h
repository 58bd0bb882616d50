#pragma once

namespace game {

// The game's one vibration: a short buzz, at most one per 0.1 s of game time. Off when the
// player switched vibration off ("audio.vibration").
class CommonVibrator {
public:
    static constexpr double IntervalTime = 0.1;

    static void OneShot();

    // Game time of the last vibration let through; 0 at the start of the process.
    static inline double _lastTime = 0.0;
};

}  // namespace game
