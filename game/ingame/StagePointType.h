#pragma once

#include <cstdint>

namespace game {

// Reaching a Goal point clears the stage.
enum class StagePointType : std::int32_t {
    Normal = 0,
    Goal = 1,
};

}  // namespace game
