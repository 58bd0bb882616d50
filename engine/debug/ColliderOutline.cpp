/*
 * Turns a collider's settings into a list of world-space points that can be joined into an
 * outline. BuildColliderOutline resets the caller's outline, LocalShape appends the points for the
 * collider's kind in local space, and a last pass applies the offset and the object's transform in
 * place. Round parts are approximated by AddArc. The outline counts as closed unless the edge case
 * says otherwise.
 */
#include "engine/debug/ColliderOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace engine {
namespace {

// Points of the arc around `center` from `from` to `to` radians, both ends included.
void AddArc(std::vector<Vector2>& points, Vector2 center, float radius, float from, float to,
            int steps) {
    // Adds steps + 1 points, and steps must be above zero because it divides the angle.
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        points.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
}

void LocalShape(const Collider2D& collider, ColliderOutline& outline, int segments) {
    constexpr float kPi = std::numbers::pi_v<float>;
    std::vector<Vector2>& points = outline.points;
    switch (collider.GetKind()) {
        case ColliderKind2D::Box: {
            const Vector2 h = static_cast<const BoxCollider2D&>(collider).GetSize() * 0.5f;
            points.insert(points.end(), {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
            break;
        }
        case ColliderKind2D::Circle: {
            const float r = static_cast<const CircleCollider2D&>(collider).GetRadius();
            // The arc stops one step short of the full turn, as the closing segment returns to the
            // first point. With 24 segments, 23 steps from 0 to 345 degrees give 24 points, 15
            // degrees apart.
            AddArc(points, {}, r, 0.0f, 2.0f * kPi * (1.0f - 1.0f / static_cast<float>(segments)),
                   segments - 1);
            break;
        }
        case ColliderKind2D::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider2D&>(collider);
            const bool vertical = capsule.GetDirection() == CapsuleDirection2D::Vertical;
            const Vector2 size = capsule.GetSize();
            const float radius = (vertical ? size.x : size.y) * 0.5f;
            // Distance from the centre to each cap's centre: a vertical capsule of size (1, 3) has
            // radius 0.5 and reach 1. One wider than it is long would go negative, so it is held
            // at 0 and the caps form a circle.
            const float reach = std::max(0.0f, (vertical ? size.y : size.x) * 0.5f - radius);
            const int half = std::max(2, segments / 2);
            if (vertical) {
                // Both arcs run counterclockwise, so the straight sides need no points of their
                // own: they come from joining the end of one arc to the start of the other.
                AddArc(points, {0.0f, reach}, radius, 0.0f, kPi, half);
                AddArc(points, {0.0f, -reach}, radius, kPi, 2.0f * kPi, half);
            } else {
                AddArc(points, {reach, 0.0f}, radius, -0.5f * kPi, 0.5f * kPi, half);
                AddArc(points, {-reach, 0.0f}, radius, 0.5f * kPi, 1.5f * kPi, half);
            }
            break;
        }
        case ColliderKind2D::Polygon: {
            const auto& p = static_cast<const PolygonCollider2D&>(collider).GetPoints();
            points.insert(points.end(), p.begin(), p.end());
            break;
        }
        case ColliderKind2D::Edge: {
            const auto& p = static_cast<const EdgeCollider2D&>(collider).GetPoints();
            points.insert(points.end(), p.begin(), p.end());
            outline.closed = false;
            break;
        }
    }
}

}  // namespace

void BuildColliderOutline(const Collider2D& collider, ColliderOutline& outline, int segments) {
    outline.points.clear();
    outline.closed = true;
    // At least 3 segments leave the circle 2 steps, so AddArc does not divide by zero.
    LocalShape(collider, outline, std::max(3, segments));
    const Affine toWorld = collider.GetTransform().LocalToWorld();
    const Vector2 offset = collider.GetOffset();
    for (Vector2& p : outline.points) {
        // The offset is added before the transform, so it scales and turns with the object: at
        // scale 2, point (0.5, 0.5) with offset (1, 0) lands 3 right and 1 up from the object's
        // position.
        const Vector3 world = toWorld.TransformPoint({p.x + offset.x, p.y + offset.y, 0.0f});
        p = {world.x, world.y};
    }
}

}  // namespace engine
