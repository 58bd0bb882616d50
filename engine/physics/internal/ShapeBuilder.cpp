/*
 * Turns one collider's description into Box2D fixtures on a given body. BuildFixtures picks a
 * route by the collider's kind; each route hands local points or a centre to a Builder, which adds
 * the collider's offset, maps the result into the body's frame, checks it and creates the
 * fixtures. A box becomes a polygon, a capsule a box with two circles, and a chain of points one
 * edge fixture per segment. A failed check sets the error text, and BuildFixtures then destroys
 * whatever was already created.
 */
#include "engine/physics/internal/ShapeBuilder.h"

#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace engine {
namespace {

constexpr float kMinExtent = 5e-3f;  // half extents below this are welded away by the solver
// With Box2D's default slop of 0.005 this is 0.01; points nearer to each other than this are
// merged before Box2D sees them.
constexpr float kWeldDistance = 2.0f * b2_linearSlop;

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool Finite(b2Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// What a shape whose points leave the finite numbers once placed is told (a bad offset, or a
// scale that overflows).
constexpr const char* kNotFinite = "a point is not a finite number";

class Builder {
public:
    Builder(const Collider2D& collider, const Affine& toBody, b2Body& body, std::uintptr_t tag,
            std::vector<b2Fixture*>& out)
        : _collider(collider), _toBody(toBody), _body(body), _tag(tag), _out(out) {
        // The square root of the area factor gives one scale for radii, since a circle fixture
        // cannot be an ellipse: a scale of 2 by 8 has determinant 16 and gives 4. The absolute
        // value keeps the radius positive for a mirrored object, whose determinant is negative.
        const float det = toBody.m[0][0] * toBody.m[1][1] - toBody.m[0][1] * toBody.m[1][0];
        _scale = std::sqrt(std::fabs(det));
    }

    b2Vec2 Map(Vector2 local) const {
        const Vector3 p = _toBody.TransformPoint({local.x, local.y, 0.0f});
        return {p.x, p.y};
    }
    float Scale() const { return _scale; }

    bool Polygon(const Vector2* points, std::size_t count, std::string& error) {
        // The loop below does not check this array's size, so callers must not pass more than
        // b2_maxPolygonVertices points.
        b2Vec2 mapped[b2_maxPolygonVertices];
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const b2Vec2 m = Map(points[i] + _collider.GetOffset());
            if (!Finite(points[i]) || !Finite(m)) {
                error = kNotFinite;
                return false;
            }
            bool duplicate = false;
            for (std::size_t j = 0; j < kept; ++j) {
                // Each point is compared with all kept ones, not just the last, so a closing point
                // that repeats the first is dropped too.
                duplicate =
                    duplicate || b2DistanceSquared(m, mapped[j]) < kWeldDistance * kWeldDistance;
            }
            if (!duplicate) {
                mapped[kept++] = m;
            }
        }
        count = kept;
        // The shoelace sum gives twice the signed area. Clockwise points or a mirror make it
        // negative, hence the absolute value below; with kMinExtent at 0.005, an area under
        // 0.000025 is refused.
        float area2 = 0.0f;
        for (std::size_t i = 0; i < count; ++i) {
            const b2Vec2& p = mapped[i];
            const b2Vec2& q = mapped[(i + 1) % count];
            area2 += p.x * q.y - q.x * p.y;
        }
        if (count < 3 || std::fabs(area2) < 2.0f * kMinExtent * kMinExtent) {
            error = "the shape has no area";
            return false;
        }
        b2PolygonShape shape;
        // Box2D builds the convex hull of the points itself, so their winding does not matter and
        // a dent in the outline is filled.
        shape.Set(mapped, static_cast<int32>(count));
        Add(shape);
        return true;
    }

    bool Circle(Vector2 center, float radius, std::string& error) {
        const float r = radius * _scale;
        if (!std::isfinite(r) || r < kMinExtent || !Finite(center)) {
            error = "the radius must be a positive number";
            return false;
        }
        b2CircleShape shape;
        shape.m_p = Map(center + _collider.GetOffset());
        if (!Finite(shape.m_p)) {
            error = kNotFinite;
            return false;
        }
        shape.m_radius = r;
        Add(shape);
        return true;
    }

    bool Chain(const std::vector<Vector2>& points, std::string& error) {
        std::vector<b2Vec2> mapped;
        mapped.reserve(points.size());
        for (Vector2 p : points) {
            const b2Vec2 m = Map(p + _collider.GetOffset());
            if (!Finite(p) || !Finite(m)) {
                error = kNotFinite;
                return false;
            }
            // Only the last kept point is compared, so an outline may return to its start. With a
            // weld distance of 0.01, points at 0, 0.006 and 0.012 keep the first and third.
            if (mapped.empty() ||
                b2DistanceSquared(mapped.back(), m) > kWeldDistance * kWeldDistance) {
                mapped.push_back(m);
            }
        }
        if (mapped.size() < 2) {
            error = "an edge needs at least two distinct points";
            return false;
        }
        // Two-sided segments: bodies collide with a wall from either side.
        for (std::size_t i = 0; i + 1 < mapped.size(); ++i) {
            b2EdgeShape shape;
            shape.SetTwoSided(mapped[i], mapped[i + 1]);
            Add(shape);
        }
        return true;
    }

private:
    void Add(const b2Shape& shape) {
        b2FixtureDef def;
        // CreateFixture copies the shape, so the callers' local shapes may go out of scope
        // afterwards.
        def.shape = &shape;
        def.density = 1.0f;
        def.friction = _collider.GetFriction();
        def.restitution = _collider.GetBounciness();
        def.isSensor = _collider.IsTrigger();
        def.userData.pointer = _tag;
        _out.push_back(_body.CreateFixture(&def));
    }

    const Collider2D& _collider;
    const Affine& _toBody;
    b2Body& _body;
    std::uintptr_t _tag;
    std::vector<b2Fixture*>& _out;
    float _scale = 1.0f;
};

bool BuildBox(Builder& b, Vector2 size, std::string& error) {
    const float hx = std::fabs(size.x) * 0.5f;
    const float hy = std::fabs(size.y) * 0.5f;
    // Written as a negated test so that a NaN size, which fails both comparisons, is refused too.
    if (!(hx >= kMinExtent && hy >= kMinExtent)) {
        error = "the size must be positive";
        return false;
    }
    const Vector2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    return b.Polygon(corners, 4, error);
}

bool BuildCapsule(Builder& b, const CapsuleCollider2D& capsule, std::string& error) {
    const bool vertical = capsule.GetDirection() == CapsuleDirection2D::Vertical;
    const float width = std::fabs(vertical ? capsule.GetSize().x : capsule.GetSize().y);
    const float length = std::fabs(vertical ? capsule.GetSize().y : capsule.GetSize().x);
    const float radius = width * 0.5f;
    // A vertical capsule of size 1 by 3 has radius 0.5 and half 1: a box 1 wide and 2 high with
    // circles at 1 and -1, which reaches 1.5 each way.
    const float half = length * 0.5f - radius;  // half the straight part
    if (!(radius >= kMinExtent)) {
        error = "the size must be positive";
        return false;
    }
    // A capsule hardly longer than it is wide, or shorter, has no straight part and becomes one
    // circle of half its width.
    if (half < kMinExtent) {
        return b.Circle({}, radius, error);
    }
    const Vector2 axis = vertical ? Vector2{0, 1} : Vector2{1, 0};
    const Vector2 box = vertical ? Vector2{width, 2 * half} : Vector2{2 * half, width};
    return BuildBox(b, box, error) && b.Circle(axis * half, radius, error) &&
           b.Circle(axis * -half, radius, error);
}

}  // namespace

bool BuildFixtures(const Collider2D& collider, const Affine& toBody, b2Body& body,
                   std::uintptr_t tag, std::vector<b2Fixture*>& out, std::string& error) {
    Builder b(collider, toBody, body, tag, out);
    bool ok = false;
    if (!std::isfinite(b.Scale()) || b.Scale() < 1e-6f) {
        error = "the object's scale is zero";
    } else {
        switch (collider.GetKind()) {
            case ColliderKind2D::Box:
                ok = BuildBox(b, static_cast<const BoxCollider2D&>(collider).GetSize(), error);
                break;
            case ColliderKind2D::Circle:
                ok =
                    b.Circle({}, static_cast<const CircleCollider2D&>(collider).GetRadius(), error);
                break;
            case ColliderKind2D::Capsule:
                ok = BuildCapsule(b, static_cast<const CapsuleCollider2D&>(collider), error);
                break;
            case ColliderKind2D::Polygon: {
                const auto& points = static_cast<const PolygonCollider2D&>(collider).GetPoints();
                if (points.size() < 3 || points.size() > PolygonCollider2D::MaxPoints) {
                    error = "a polygon needs 3 to 8 points, not " + std::to_string(points.size());
                } else {
                    ok = b.Polygon(points.data(), points.size(), error);
                }
                break;
            }
            case ColliderKind2D::Edge:
                ok = b.Chain(static_cast<const EdgeCollider2D&>(collider).GetPoints(), error);
                break;
        }
    }
    if (!ok) {
        // A capsule can fail at a circle after its box was created, so what exists is taken back.
        // This destroys everything in the list, so the caller must pass it empty.
        for (b2Fixture* f : out) {
            body.DestroyFixture(f);
        }
        out.clear();
    }
    return ok;
}

}  // namespace engine
