#pragma once

#include <cstdint>

namespace game {

// The states of one run of a stage; changed only through InGameManager::ChangeState.
enum class GameState : std::int32_t {
    None = 0,
    Setup = 1,
    Tutorial = 2,
    GameStart = 3,
    Playing = 4,
    Miss = 5,
    GameClear = 6,
    GameOver = 7,
    Continue = 8,
};

}  // namespace game
