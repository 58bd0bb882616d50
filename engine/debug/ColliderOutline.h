#pragma once

#include <vector>

#include "engine/core/Vector.h"

namespace engine {

class Collider2D;

// A collider's outline in world space, read from the collider's own settings (kind, size, radius,
// points, offset) and its object's transform, so it shows what the component asks for.
struct ColliderOutline {
    std::vector<Vector2> points;
    bool closed = true;  // false for an edge collider's open chain
};

// Fills `outline` (reusing its storage) with the collider's outline; circles and the ends of
// capsules become `segments`-sided polygons.
void BuildColliderOutline(const Collider2D& collider, ColliderOutline& outline, int segments = 24);

}  // namespace engine
