#pragma once

#include <cstdint>

namespace game {

// Values kept for the running process only (not saved); no part of the game uses them yet.
struct GamePlayingData {
    static inline float MusicSelectScrollPositionY = 0.0f;
    static inline std::int32_t InGamePlayCount = 0;
};

}  // namespace game
