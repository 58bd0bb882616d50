#pragma once

#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/core/Vector.h"

namespace engine {

class PhysicsWorld;

// The 2D physics world, stepped by the engine's fixed steps. Each step: bodies whose transforms
// were moved by code are teleported, collider shapes follow their objects, the world advances,
// the bodies' poses go back to their transforms, and the contacts of the step are delivered
// (enter, stay, exit for collisions and triggers) to the components of the colliders' objects and
// of their bodies' objects. Contacts happen between colliders when at least one of them belongs
// to a dynamic body.
class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void FixedStep(float step) override;

    Vector2 GetGravity() const;
    // A gravity that is not a finite vector is ignored.
    void SetGravity(Vector2 gravity);
    // Bodies at rest fall asleep (velocity exactly zero) unless this is switched off.
    void SetAllowSleeping(bool allow);

    int BodyCount() const;

    // The world behind the components (engine internal).
    PhysicsWorld& World() { return *_world; }

private:
    std::unique_ptr<PhysicsWorld> _world;
};

}  // namespace engine
