#pragma once

#include <cstdint>

namespace game {

// Values kept for the running process only (not saved); no part of the game uses them yet. They go
// back to their defaults with the rest of the process state when an engine is torn down.
struct GamePlayingData {
    static float MusicSelectScrollPositionY;
    static std::int32_t InGamePlayCount;
};

}  // namespace game
