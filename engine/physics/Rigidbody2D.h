#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D : std::uint8_t { Dynamic, Kinematic, Static };
// Force: applied over the next step (newtons). Impulse: the velocity changes at once by
// impulse / mass.
enum class ForceMode2D : std::uint8_t { Force, Impulse };

// A 2D physics body. Its object's transform and the body are kept in step both ways: the step
// writes the body's pose to the transform, and setting the transform's position (or rotation)
// teleports the body before the next step. The colliders on its object and on descendants (up
// to the next body) make up its shape. Values set before the body exists are kept and applied.
class Rigidbody2D : public Component {
public:
    RigidbodyType2D GetBodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);

    Vector2 GetVelocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // A scale that is not a finite number is ignored (as are such velocities and forces).
    float GetGravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    // The mass in kilograms (1 by default), whatever the colliders' areas.
    float GetMass() const { return _mass; }
    void SetMass(float mass);
    bool GetFreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

    // The body's world position as the physics sees it (the transform's until the next step).
    Vector2 GetPosition() const;
    // Moves the body to the world `position` through the next physics step, by velocity, so that
    // it collides with and pushes what is in its way (a kinematic body arrives exactly, a dynamic
    // one unless something stops it); afterwards its velocity is what it was. The last call before
    // a step wins. A move of more than 2 units in one step, or one made before the body is in the
    // world, is a teleport. A position that is not finite is ignored.
    void MovePosition(Vector2 position);

    // A sleeping body has come to rest: its velocity is exactly zero until something wakes it.
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void Sleep();
    void WakeUp();

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    Vector2 _velocity;  // used while the body does not exist
    float _angularVelocity = 0.0f;
    float _gravityScale = 1.0f;
    float _mass = 1.0f;
    bool _freezeRotation = false;
    std::uint32_t _slot = 0;  // place in the world's body table, + 1; 0 while not in the world
};

}  // namespace engine
