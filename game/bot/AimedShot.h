#pragma once

#include <vector>

#include "engine/core/Vector.h"

namespace game {

// One aimed jump: its direction (degrees counter-clockwise from +x) and strength (5 to 10).
struct AimedShot {
    float angle = 90.0f;
    float speed = 10.0f;
    engine::Vector2 Force() const;
};

// The grid of jumps tried from every stand.
struct ShotGrid {
    float minAngle = 12.0f;
    float maxAngle = 168.0f;
    float angleStep = 4.0f;
    float speedStep = 0.5f;
    std::vector<AimedShot> Shots() const;
    // Strengths per angle: shots are listed angle by angle, strengths inner.
    int SpeedCount() const;
};

}  // namespace game
