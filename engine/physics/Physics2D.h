#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {

class Collider2D;

// Which colliders a query sees: those on one of the layers in `layerMask` (bit n for layer n),
// with the tag `tag` when it is not empty, and triggers unless `includeTriggers` is off.
struct QueryFilter2D {
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;

    std::uint32_t layerMask = AllLayers;
    std::string_view tag;
    bool includeTriggers = true;

    static QueryFilter2D WithTag(std::string_view tag) { return {AllLayers, tag, true}; }
    static QueryFilter2D OnLayers(std::uint32_t mask) { return {mask, {}, true}; }
    bool Accepts(const Collider2D& collider) const;
};

// The first collider a ray or a moving shape meets. `point` is where they meet, `normal` the
// collider's surface normal there (pointing back against the movement), `distance` how far along
// the direction the ray or the shape travelled and `fraction` that distance over the query's. An
// empty hit (no collider) converts to false.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vector2 point;
    Vector2 normal;
    float distance = 0.0f;
    float fraction = 0.0f;

    explicit operator bool() const { return collider.Id() != ObjectId{}; }
};

// Queries of the current engine's physics world. They see colliders and bodies where their
// objects are now (transforms set since the last step are brought in first). Directions need not be
// unit long; a zero or non-finite direction, origin or size finds nothing, and so does a query
// without an engine. A ray that starts inside a collider does not hit that collider; a shape that
// starts overlapping one hits it at distance 0. The lists are cleared first and hold each collider
// once.
class Physics2D {
public:
    // How far a query reaches at most (an infinite distance reaches this far).
    static constexpr float MaxDistance = 1.0e5f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider along the ray.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                const QueryFilter2D& filter = {});
    // Every collider along the ray, nearest first; returns how many.
    static int RaycastAll(Vector2 origin, Vector2 direction, float distance,
                          std::vector<RaycastHit2D>& hits, const QueryFilter2D& filter = {});

    // The colliders that contain `point` / overlap the circle / overlap the box of `size`
    // turned by `angle` degrees counter-clockwise about `center`; return how many.
    static int OverlapPoint(Vector2 point, std::vector<Ref<Collider2D>>& results,
                            const QueryFilter2D& filter = {});
    static int OverlapCircle(Vector2 center, float radius, std::vector<Ref<Collider2D>>& results,
                             const QueryFilter2D& filter = {});
    static int OverlapBox(Vector2 center, Vector2 size, float angle,
                          std::vector<Ref<Collider2D>>& results, const QueryFilter2D& filter = {});

    // The first collider that a circle / box moving from `origin` along `direction` meets.
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction,
                                   float distance = Infinity, const QueryFilter2D& filter = {});
    static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                float distance = Infinity, const QueryFilter2D& filter = {});
};

}  // namespace engine
