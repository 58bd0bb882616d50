/*
 * Builds the title scene and then adds loose objects that each carry a single collider. Place
 * creates and positions an object, and the builder attaches the shape and sets its size, radius or
 * points. Nothing is kept here: the references serve only to finish the setup.
 */
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/scenes/DevScenes.h"
#include "game/scenes/FrameScenes.h"

namespace game {
namespace {

// The angle turns the object about the z axis, in the plane of the 2D scene; z itself stays 0.
engine::GameObject& Place(const char* name, engine::Vector2 at, float degrees = 0.0f) {
    auto& o = engine::GameObject::Create(name);
    o.GetTransform().SetPosition({at.x, at.y, 0.0f});
    o.GetTransform().SetEulerAngles({0.0f, 0.0f, degrees});
    return o;
}

}  // namespace

// The title with one collider of every kind laid over its scenery (a floor, holds, a ledge, a
// slope, the climber's capsule, trigger areas), to see the debug views' outlines (F3).
void BuildColliderViewScene(engine::Scene& scene) {
    BuildTitleScene(scene);
    Place("Floor", {0.0f, -4.3f}).AddComponent<engine::BoxCollider2D>().SetSize({5.0f, 0.6f});
    // Four holds at x -1.8, -0.6, 0.6 and 1.8, with y alternating between -1.6 and -1.1.
    for (int i = 0; i < 4; ++i) {
        const float x = -1.8f + 1.2f * static_cast<float>(i);
        const float y = -1.6f + 0.5f * static_cast<float>(i % 2);
        Place("Hold", {x, y}).AddComponent<engine::CircleCollider2D>().SetRadius(0.22f);
    }
    Place("Ledge", {1.6f, -2.9f}, 8.0f)
        .AddComponent<engine::PolygonCollider2D>()
        .SetPoints({{-0.8f, -0.2f}, {0.8f, -0.25f}, {0.6f, 0.2f}, {-0.7f, 0.25f}});
    Place("Slope", {-1.6f, -3.4f})
        .AddComponent<engine::EdgeCollider2D>()
        .SetPoints({{-0.9f, -0.5f}, {0.0f, -0.1f}, {0.9f, 0.4f}});
    auto& climber = Place("Climber", {-0.2f, -3.4f}).AddComponent<engine::CapsuleCollider2D>();
    climber.SetSize({0.45f, 0.9f});
    auto& safe = Place("SafeZone", {1.6f, -2.3f}).AddComponent<engine::BoxCollider2D>();
    safe.SetSize({1.4f, 0.6f});
    // This area and the goal below are the two triggers; the other shapes keep the collider's
    // default.
    safe.SetIsTrigger(true);
    auto& goal = Place("Goal", {0.0f, -0.6f}).AddComponent<engine::CircleCollider2D>();
    goal.SetRadius(0.45f);
    goal.SetIsTrigger(true);
}

}  // namespace game
