/*
 * Answers ray, overlap and cast queries against the current Box2D world. A query checks its input,
 * fetches the world with pending transforms synced, and lets Box2D offer fixtures to a callback.
 * Accepted turns a fixture into its collider or drops it, and overlaps and casts then run an exact
 * shape test, because the first search compares bounding boxes only. One collider can turn up
 * through several fixtures, so the list collectors merge what they are given. The public overlap
 * and cast methods for circles and boxes only build a shape and leave the search to OverlapShape
 * and CastShape.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}

Vector2 ToVector(b2Vec2 v) {
    return {v.x, v.y};
}

// The world to query, with the transforms set since the last step brought in.
PhysicsWorld* QueriedWorld() {
    // A null world is handed on, and the callers turn it into an empty result.
    PhysicsWorld* world = PhysicsWorld::Current();
    if (world != nullptr) {
        world->SyncTransforms();
    }
    return world;
}

// The collider behind a fixture when the filter lets it through.
Collider2D* Accepted(const PhysicsWorld& world, b2Fixture& fixture, const QueryFilter2D& filter) {
    // Triggers have to be turned away here: QueryFilter2D::Accepts looks at layer and tag only and
    // ignores includeTriggers.
    if (fixture.IsSensor() && !filter.includeTriggers) {
        return nullptr;
    }
    Collider2D* collider = world.ColliderOf(fixture);
    return collider != nullptr && filter.Accepts(*collider) ? collider : nullptr;
}

// Keeps the order in which colliders were found. The search is linear, so the cost of a query
// grows with the square of its result count.
void AddOnce(std::vector<Ref<Collider2D>>& results, Collider2D& collider) {
    if (std::find(results.begin(), results.end(), Ref<Collider2D>(collider)) == results.end()) {
        results.emplace_back(collider);
    }
}

// A query's unit direction and reach, or false when it can find nothing.
bool Direction(Vector2 direction, float distance, b2Vec2& unit, float& reach) {
    // The direction (3, 4) with distance 10 has length 5 and gives unit (0.6, 0.8) and reach 10.
    // The outputs are written only on success, so callers must not read them after false.
    const float length = std::hypot(direction.x, direction.y);
    if (!std::isfinite(length) || length <= 0.0f || std::isnan(distance) || distance <= 0.0f) {
        return false;
    }
    unit = {direction.x / length, direction.y / length};
    // An infinite distance passes the check above and is cut here, so that the end point of the
    // ray or sweep can be computed.
    reach = std::min(distance, Physics2D::MaxDistance);
    return true;
}

// Steers Box2D's ray through the value it returns for a fixture. With a null `all` it keeps a
// single hit in `nearest`; otherwise it gathers one hit per collider, unsorted.
class RayCollector : public b2RayCastCallback {
public:
    RayCollector(const PhysicsWorld& world, const QueryFilter2D& filter,
                 std::vector<RaycastHit2D>* all)
        : _world(world), _filter(filter), _all(all) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* collider = Accepted(_world, *fixture, _filter);
        if (collider == nullptr) {
            return -1.0f;  // as if the fixture were not there
        }
        // The distance stays 0 because the collector does not know the reach; Raycast and
        // RaycastAll work it out from the fraction afterwards.
        RaycastHit2D hit{collider, ToVector(point), ToVector(normal), 0.0f, fraction};
        if (_all == nullptr) {
            nearest = hit;
            return fraction;  // only nearer ones from here on
        }
        // Box2D reports fixtures in no particular order, so a later fixture of the same collider
        // may be nearer: after fractions 0.6 and 0.4 the stored hit is the one at 0.4.
        auto same = std::find_if(_all->begin(), _all->end(),
                                 [&](const RaycastHit2D& h) { return h.collider == hit.collider; });
        if (same == _all->end()) {
            _all->push_back(hit);
        } else if (fraction < same->fraction) {
            *same = hit;
        }
        // Returning 1 leaves the ray at full length, so farther fixtures are still reported.
        return 1.0f;
    }

    RaycastHit2D nearest;

private:
    const PhysicsWorld& _world;
    const QueryFilter2D& _filter;
    std::vector<RaycastHit2D>* _all;
};

// Fixtures whose bounding boxes meet the query's, passed to `test` one by one.
template <class Test>
class AabbCollector : public b2QueryCallback {
public:
    AabbCollector(const PhysicsWorld& world, const QueryFilter2D& filter, Test& test)
        : _world(world), _filter(filter), _test(test) {}

    bool ReportFixture(b2Fixture* fixture) override {
        if (Collider2D* collider = Accepted(_world, *fixture, _filter)) {
            _test(*fixture, *collider);
        }
        // Returning false would end the query at this fixture.
        return true;
    }

private:
    const PhysicsWorld& _world;
    const QueryFilter2D& _filter;
    Test& _test;
};

template <class Test>
void QueryAabb(PhysicsWorld& world, const b2AABB& box, const QueryFilter2D& filter, Test test) {
    // The collector holds a reference to this function's own copy of `test`, which is enough
    // because QueryAABB finishes before the function returns.
    AabbCollector<Test> collector(world, filter, test);
    world.World().QueryAABB(&collector, box);
}

// Chain shapes have one child per segment, so the fixture's children are tested in turn. The query
// shape is a circle or a box, whose single child is number 0.
bool Overlaps(b2Fixture& fixture, const b2Shape& shape, const b2Transform& xf) {
    for (int32 child = 0; child < fixture.GetShape()->GetChildCount(); ++child) {
        if (b2TestOverlap(fixture.GetShape(), child, &shape, 0, fixture.GetBody()->GetTransform(),
                          xf)) {
            return true;
        }
    }
    return false;
}

int OverlapShape(const b2Shape& shape, const b2Transform& xf, std::vector<Ref<Collider2D>>& results,
                 const QueryFilter2D& filter) {
    results.clear();
    PhysicsWorld* world = QueriedWorld();
    if (world == nullptr) {
        return 0;
    }
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    QueryAabb(*world, box, filter, [&](b2Fixture& fixture, Collider2D& collider) {
        // Meeting bounding boxes do not prove contact, for instance at the corners of a circle's
        // box, so the shapes themselves are tested.
        if (Overlaps(fixture, shape, xf)) {
            AddOnce(results, collider);
        }
    });
    return static_cast<int>(results.size());
}

// The first fixture that `shape`, placed by `start`, meets on its way along `unit` for `reach`.
RaycastHit2D CastShape(const b2Shape& shape, const b2Transform& start, b2Vec2 unit, float reach,
                       const QueryFilter2D& filter) {
    PhysicsWorld* world = QueriedWorld();
    if (world == nullptr) {
        return {};
    }
    const b2Vec2 translation = reach * unit;
    b2AABB from;
    shape.ComputeAABB(&from, start, 0);
    b2AABB swept = from;
    // Stretches the box over the whole path by moving only the sides that lie in the direction of
    // travel: x from -1 to 1 with a translation of 5 becomes -1 to 6, with -5 it becomes -6 to 1.
    swept.lowerBound += b2Min(translation, b2Vec2_zero);
    swept.upperBound += b2Max(translation, b2Vec2_zero);

    RaycastHit2D best;
    // Lies above 1, the largest fraction a cast can give, so the first hit is taken whatever its
    // fraction.
    float bestFraction = 2.0f;
    b2ShapeCastInput input;
    // In Box2D's cast the moving shape is B and is set once; the A side is filled in again for the
    // fixtures and children visited below.
    input.proxyB.Set(&shape, 0);
    input.transformB = start;
    input.translationB = translation;
    QueryAabb(*world, swept, filter, [&](b2Fixture& fixture, Collider2D& collider) {
        input.transformA = fixture.GetBody()->GetTransform();
        for (int32 child = 0; child < fixture.GetShape()->GetChildCount(); ++child) {
            input.proxyA.Set(fixture.GetShape(), child);
            b2ShapeCastOutput output;
            // Overlap at the start is tested separately because b2ShapeCast reports no hit for it.
            if (b2TestOverlap(fixture.GetShape(), child, &shape, 0, input.transformA, start)) {
                // Nothing beats fraction 0, so of several colliders overlapped at the start the
                // first one found is kept. There is no surface point to report, so the shape's
                // position and the reversed direction stand in.
                if (bestFraction > 0.0f) {
                    bestFraction = 0.0f;
                    best = {collider, ToVector(start.p), ToVector(-unit), 0.0f, 0.0f};
                }
            } else if (b2ShapeCast(&output, &input) && output.lambda < bestFraction) {
                // Only a strictly smaller fraction gets here, so the first of two equally near
                // hits stays.
                bestFraction = output.lambda;
                b2Vec2 normal = output.normal;
                if (b2Dot(normal, unit) > 0.0f) {
                    normal = -normal;  // the surface faces the shape coming at it
                }
                best = {collider, ToVector(output.point), ToVector(normal), output.lambda * reach,
                        output.lambda};
            }
        }
    });
    return best;
}

}  // namespace

// The layer must be 0 to 31, as shifting a 32-bit value further is undefined. A mask of 10 (binary
// 1010) lets layers 1 and 3 through.
bool QueryFilter2D::Accepts(const Collider2D& collider) const {
    return (layerMask & (1u << collider.GetLayer())) != 0 &&
           (tag.empty() || collider.GetGameObject().CompareTag(tag));
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                const QueryFilter2D& filter) {
    PhysicsWorld* world = QueriedWorld();
    b2Vec2 unit;
    float reach;
    // Direction comes last in the condition, so getting past it means that `unit` and `reach` are
    // set.
    if (world == nullptr || !Finite(origin) || !Direction(direction, distance, unit, reach)) {
        return {};
    }
    RayCollector collector(*world, filter, nullptr);
    world->World().RayCast(&collector, ToB2(origin), ToB2(origin) + reach * unit);
    // Without a hit the fraction is still 0, so the distance is 0 as well.
    collector.nearest.distance = collector.nearest.fraction * reach;
    return collector.nearest;
}

int Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                          std::vector<RaycastHit2D>& hits, const QueryFilter2D& filter) {
    hits.clear();
    PhysicsWorld* world = QueriedWorld();
    b2Vec2 unit;
    float reach;
    if (world == nullptr || !Finite(origin) || !Direction(direction, distance, unit, reach)) {
        return 0;
    }
    RayCollector collector(*world, filter, &hits);
    world->World().RayCast(&collector, ToB2(origin), ToB2(origin) + reach * unit);
    for (RaycastHit2D& hit : hits) {
        hit.distance = hit.fraction * reach;
    }
    // Box2D's reporting order says nothing about distance, hence the sort. Hits with equal
    // fractions may come out in either order.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    return static_cast<int>(hits.size());
}

int Physics2D::OverlapPoint(Vector2 point, std::vector<Ref<Collider2D>>& results,
                            const QueryFilter2D& filter) {
    results.clear();
    PhysicsWorld* world = QueriedWorld();
    if (world == nullptr || !Finite(point)) {
        return 0;
    }
    const b2Vec2 p = ToB2(point);
    const b2AABB box{p, p};
    QueryAabb(*world, box, filter, [&](b2Fixture& fixture, Collider2D& collider) {
        // Edge and chain shapes enclose no area, so in Box2D this test is never true for them.
        if (fixture.TestPoint(p)) {
            AddOnce(results, collider);
        }
    });
    return static_cast<int>(results.size());
}

int Physics2D::OverlapCircle(Vector2 center, float radius, std::vector<Ref<Collider2D>>& results,
                             const QueryFilter2D& filter) {
    if (!Finite(center) || !std::isfinite(radius) || radius <= 0.0f) {
        // OverlapShape clears the list too, but this early return does not reach it, and old
        // results would remain.
        results.clear();
        return 0;
    }
    b2CircleShape circle;
    // The circle's own centre stays at the local origin; the transform alone places it.
    circle.m_radius = radius;
    return OverlapShape(circle, b2Transform(ToB2(center), b2Rot(0.0f)), results, filter);
}

int Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle,
                          std::vector<Ref<Collider2D>>& results, const QueryFilter2D& filter) {
    if (!Finite(center) || !Finite(size) || !(size.x > 0.0f && size.y > 0.0f) ||
        !std::isfinite(angle)) {
        results.clear();
        return 0;
    }
    b2PolygonShape box;
    // SetAsBox takes half extents: a size of (2, 1) is passed as 1 and 0.5.
    box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
    return OverlapShape(box, b2Transform(ToB2(center), b2Rot(angle * kDegToRad)), results, filter);
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   const QueryFilter2D& filter) {
    b2Vec2 unit;
    float reach;
    if (!Finite(origin) || !std::isfinite(radius) || radius <= 0.0f ||
        !Direction(direction, distance, unit, reach)) {
        return {};
    }
    b2CircleShape circle;
    circle.m_radius = radius;
    // The angle is 0 because turning a circle about its centre changes nothing.
    return CastShape(circle, b2Transform(ToB2(origin), b2Rot(0.0f)), unit, reach, filter);
}

RaycastHit2D Physics2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                float distance, const QueryFilter2D& filter) {
    b2Vec2 unit;
    float reach;
    if (!Finite(origin) || !Finite(size) || !(size.x > 0.0f && size.y > 0.0f) ||
        !std::isfinite(angle) || !Direction(direction, distance, unit, reach)) {
        return {};
    }
    b2PolygonShape box;
    box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
    // The box keeps this angle for the whole cast, since CastShape only translates the shape.
    return CastShape(box, b2Transform(ToB2(origin), b2Rot(angle * kDegToRad)), unit, reach, filter);
}

}  // namespace engine
