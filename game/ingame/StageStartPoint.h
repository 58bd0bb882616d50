#pragma once

#include "engine/core/Component.h"

namespace game {

// Marks where the character starts a stage and which way it faces (mirrored: facing right).
class StageStartPoint : public engine::Component {
public:
    bool _facingRight = false;
};

}  // namespace game
