#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// An open chain of line segments through `points` (walls, ledges), moved by the offset. It has
// no inside: bodies collide with its segments from either side. Needs at least two points that
// are not all the same.
class EdgeCollider2D : public Collider2D {
public:
    EdgeCollider2D() : Collider2D(ColliderKind2D::Edge) {}
    const std::vector<Vector2>& GetPoints() const { return _points; }
    void SetPoints(std::vector<Vector2> points) {
        _points = std::move(points);
        MarkShapeDirty();
    }

private:
    std::vector<Vector2> _points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace engine
