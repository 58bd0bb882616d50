#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

class Rigidbody2D;
class PhysicsWorld;

enum class ColliderKind2D : std::uint8_t { Box, Circle, Capsule, Polygon, Edge };

// Base of the 2D colliders. A collider moves with the nearest Rigidbody2D on its object or an
// ancestor (several colliders then form one compound body, mirrored with their parents); a
// collider with no body above it is static. A trigger (isTrigger) reports overlaps instead of
// colliding. Disabling or destroying a collider that touches something delivers the matching
// exit at once (from inside a contact callback: as soon as the event being delivered has reached
// every receiver). Shapes are given in the object's local space; the object's scale and mirror
// apply.
class Collider2D : public Component {
public:
    ColliderKind2D GetKind() const { return _kind; }

    Vector2 GetOffset() const { return _offset; }
    void SetOffset(Vector2 offset);
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // Values that are not finite (and negative frictions) are ignored.
    float GetFriction() const { return _friction; }
    void SetFriction(float friction);
    // 0: no bounce, 1: perfectly elastic.
    float GetBounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);
    // The query layer, 0 to 31 (others are ignored); queries pick colliders by layer mask.
    int GetLayer() const { return _layer; }
    void SetLayer(int layer);

    // The body this collider moves with, or nullptr while it is static (or not in the world).
    Rigidbody2D* GetAttachedRigidbody() const;
    // Whether this collider touched `other` after the last physics step.
    bool IsTouching(const Collider2D& other) const;

    // Registers with the physics world / leaves it (delivering exits). Derived kinds do not
    // override these.
    void OnEnable() final;
    void OnDisable() final;

protected:
    explicit Collider2D(ColliderKind2D kind) : _kind(kind) {}
    // Derived kinds call this whenever their shape changes; the world rebuilds it before the
    // next step.
    void MarkShapeDirty();

private:
    friend class PhysicsWorld;

    ColliderKind2D _kind;
    Vector2 _offset;
    bool _isTrigger = false;
    float _friction = 0.4f;
    float _bounciness = 0.0f;
    std::uint8_t _layer = 0;
    std::uint32_t _shapeRevision = 1;
    std::uint32_t _slot = 0;  // place in the world's collider table, + 1; 0 while not registered
};

}  // namespace engine
