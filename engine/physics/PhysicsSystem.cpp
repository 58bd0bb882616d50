/*
 * Passes fixed steps, gravity and the sleeping switch on to the PhysicsWorld it owns, reading
 * through World and changing settings through EditWorld.
 */
#include "engine/physics/PhysicsSystem.h"

#include <cmath>

#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

PhysicsSystem::PhysicsSystem() : _world(std::make_unique<PhysicsWorld>()) {}

// Defined here because unique_ptr needs the complete PhysicsWorld type to delete it.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::FixedStep(float step) {
    _world->Step(step);
}

Vector2 PhysicsSystem::GetGravity() const {
    const b2Vec2 g = _world->World().GetGravity();
    return {g.x, g.y};
}

void PhysicsSystem::SetGravity(Vector2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        return;
    }
    _world->EditWorld().SetGravity({gravity.x, gravity.y});
}

void PhysicsSystem::SetAllowSleeping(bool allow) {
    _world->EditWorld().SetAllowSleeping(allow);
}

int PhysicsSystem::BodyCount() const {
    return _world->BodyCount();
}

}  // namespace engine
