/*
 * Holds a body's settings in the component and mirrors them to its Box2D body while one exists.
 * Property setters store the value first and then edit the live body, so a value set early is not
 * lost. The velocity and position getters prefer the live body and fall back to the stored
 * velocity or the transform. Angular velocity is in degrees here and in radians in Box2D. OnEnable
 * and OnDisable bound the time in which a body can exist.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {
namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// For reading only; changes go through EditBody. Both give nullptr when there is no world, which
// callers treat like a missing body.
const b2Body* BodyOf(const Rigidbody2D& rb) {
    const PhysicsWorld* world = PhysicsWorld::Current();
    return world != nullptr ? world->BodyOf(rb) : nullptr;
}

b2Body* EditBody(const Rigidbody2D& rb) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world != nullptr ? world->EditBody(rb) : nullptr;
}

}  // namespace

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    _bodyType = type;
    if (b2Body* body = EditBody(*this)) {
        body->SetType(type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                      : type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                           : b2_staticBody);
        // Must follow SetType, which makes Box2D recompute the mass from the fixtures and so
        // discards the mass set on the component.
        PhysicsWorld::Current()->ApplyMass(*this);
    }
}

Vector2 Rigidbody2D::GetVelocity() const {
    if (const b2Body* body = BodyOf(*this)) {
        const b2Vec2 v = body->GetLinearVelocity();
        return {v.x, v.y};
    }
    return _velocity;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) {
        return;  // a non-finite velocity would poison the whole world
    }
    _velocity = velocity;
    if (b2Body* body = EditBody(*this)) {
        body->SetLinearVelocity({velocity.x, velocity.y});
    }
}

float Rigidbody2D::GetAngularVelocity() const {
    if (const b2Body* body = BodyOf(*this)) {
        return body->GetAngularVelocity() * kRadToDeg;
    }
    return _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        return;
    }
    _angularVelocity = degreesPerSecond;
    if (b2Body* body = EditBody(*this)) {
        // Dividing turns degrees into radians: 180 degrees per second becomes about 3.14.
        body->SetAngularVelocity(degreesPerSecond / kRadToDeg);
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) {
        return;  // like a non-finite velocity, it would spread NaN through the world
    }
    _gravityScale = scale;
    if (b2Body* body = EditBody(*this)) {
        body->SetGravityScale(scale);
        // Box2D does not wake a body when its gravity scale changes, so a sleeping one would stay
        // where it is.
        body->SetAwake(true);
    }
}

void Rigidbody2D::SetMass(float mass) {
    _mass = mass;
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->ApplyMass(*this);
    }
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        // Takes the same path as the mass because Box2D recomputes mass data when fixed rotation
        // changes.
        world->ApplyMass(*this);
    }
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!std::isfinite(force.x) || !std::isfinite(force.y)) {
        return;
    }
    b2Body* body = EditBody(*this);
    if (body == nullptr) {
        // Without a body an impulse goes into the stored velocity: (6, 0) on a mass of 2 adds (3,
        // 0). A plain force is dropped, having no step to act over. The mass test also prevents a
        // division by zero.
        if (mode == ForceMode2D::Impulse && _bodyType == RigidbodyType2D::Dynamic && _mass > 0.0f) {
            _velocity += force / _mass;
        }
        return;
    }
    if (mode == ForceMode2D::Impulse) {
        // Acting at the centre of mass adds no spin, and `true` wakes a sleeping body, which would
        // otherwise ignore the impulse.
        body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    } else {
        body->ApplyForceToCenter({force.x, force.y}, true);
    }
}

Vector2 Rigidbody2D::GetPosition() const {
    if (const b2Body* body = BodyOf(*this)) {
        const b2Vec2 p = body->GetPosition();
        return {p.x, p.y};
    }
    return GetTransform().GetPosition().xy();
}

void Rigidbody2D::MovePosition(Vector2 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        return;
    }
    PhysicsWorld* world = PhysicsWorld::Current();
    if (world == nullptr || world->BodyOf(*this) == nullptr) {
        Transform& t = GetTransform();
        // Physics has no depth, so the transform's z is carried over.
        t.SetPosition({position.x, position.y, t.GetPosition().z});
        return;
    }
    world->MoveBody(*this, {position.x, position.y});
}

bool Rigidbody2D::IsSleeping() const {
    const b2Body* body = BodyOf(*this);
    // A component without a body counts as awake.
    return body != nullptr && !body->IsAwake();
}

void Rigidbody2D::Sleep() {
    if (b2Body* body = EditBody(*this)) {
        // Box2D also zeroes the velocities and drops pending forces here.
        body->SetAwake(false);
    }
}

void Rigidbody2D::WakeUp() {
    if (b2Body* body = EditBody(*this)) {
        body->SetAwake(true);
    }
}

void Rigidbody2D::OnEnable() {
    // Needs a current engine, unlike OnDisable, which accepts that the world is already gone.
    Engine::Current().GetSystem<PhysicsSystem>().World().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->RemoveBody(*this);
    }
}

}  // namespace engine
