/*
 * Holds a collider's settings and passes their changes to the physics world. Setters here store
 * the value and call MarkShapeDirty, except SetLayer, which stores the layer alone. Questions
 * about bodies and touching go to the current world, and answer nullptr or false when there is
 * none.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

void Collider2D::MarkShapeDirty() {
    ++_shapeRevision;
    // Slot 0 means not registered: the change then shows only in the revision.
    if (PhysicsWorld* world = PhysicsWorld::Current(); world != nullptr && _slot != 0) {
        world->MarkDirty(*this);
    }
}

void Collider2D::SetOffset(Vector2 offset) {
    _offset = offset;
    MarkShapeDirty();
}

void Collider2D::SetIsTrigger(bool isTrigger) {
    _isTrigger = isTrigger;
    MarkShapeDirty();
}

void Collider2D::SetFriction(float friction) {
    // Written as a negation because NaN fails every comparison; isfinite is left to stop infinity.
    if (!(friction >= 0.0f) || !std::isfinite(friction)) {
        return;  // the solver mixes frictions by a square root: negative or NaN poisons it
    }
    _friction = friction;
    MarkShapeDirty();
}

void Collider2D::SetBounciness(float bounciness) {
    if (!std::isfinite(bounciness)) {
        return;
    }
    _bounciness = bounciness;
    MarkShapeDirty();
}

void Collider2D::SetLayer(int layer) {
    if (layer >= 0 && layer < 32) {
        _layer = static_cast<std::uint8_t>(layer);
    }
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world != nullptr ? world->AttachedBody(*this) : nullptr;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world != nullptr && world->Touching(*this, other);
}

void Collider2D::OnEnable() {
    Engine::Current().GetSystem<PhysicsSystem>().World().AddCollider(*this);
}

void Collider2D::OnDisable() {
    // Without a current world there is nothing to leave, so disabling does nothing.
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->RemoveCollider(*this);
    }
}

}  // namespace engine
