#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A convex polygon of 3 to 8 points (its convex hull is used), moved by the offset.
class PolygonCollider2D : public Collider2D {
public:
    static constexpr std::size_t MaxPoints = 8;

    PolygonCollider2D() : Collider2D(ColliderKind2D::Polygon) {}
    const std::vector<Vector2>& GetPoints() const { return _points; }
    void SetPoints(std::vector<Vector2> points) {
        _points = std::move(points);
        MarkShapeDirty();
    }

private:
    std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
