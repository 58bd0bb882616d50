#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/UiEvent.h"
#include "engine/core/Vector.h"

namespace engine {

enum class ColliderKind3D : std::uint8_t { Box, Sphere };

// A 3D trigger volume: a box or a sphere around its object's position (plus the center), scaled by
// the object's scale. The 3D layer is minimal: it finds overlaps (boxes are axis-aligned in world
// space, rotations are ignored) and reports enter, stay and exit between a trigger and any other
// 3D collider after each fixed step, through the events below. Disabling a collider that overlaps
// something delivers the exits at once.
class Collider3D : public Component {
public:
    using TriggerEvent = UiEvent<Collider3D&>;

    ColliderKind3D GetKind() const { return _kind; }
    Vector3 GetCenter() const { return _center; }
    void SetCenter(Vector3 center) { _center = center; }
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }

    // The other collider of an overlap that began, goes on, or ended in the last step.
    TriggerEvent& OnTriggerEnterEvent() { return _enter; }
    TriggerEvent& OnTriggerStayEvent() { return _stay; }
    TriggerEvent& OnTriggerExitEvent() { return _exit; }

    // The volume in world space: its centre and its half size (for a sphere: the radius in x).
    Vector3 WorldCenter() const;
    Vector3 WorldHalfExtents() const;

    void OnEnable() final;
    void OnDisable() final;

protected:
    explicit Collider3D(ColliderKind3D kind) : _kind(kind) {}

private:
    friend class TriggerSystem3D;
    virtual Vector3 LocalHalfExtents() const = 0;

    ColliderKind3D _kind;
    Vector3 _center;
    bool _isTrigger = true;
    TriggerEvent _enter;
    TriggerEvent _stay;
    TriggerEvent _exit;
};

class BoxCollider3D : public Collider3D {
public:
    BoxCollider3D() : Collider3D(ColliderKind3D::Box) {}
    Vector3 GetSize() const { return _size; }
    void SetSize(Vector3 size) { _size = size; }

private:
    Vector3 LocalHalfExtents() const override { return _size * 0.5f; }
    Vector3 _size{1.0f, 1.0f, 1.0f};
};

class SphereCollider3D : public Collider3D {
public:
    SphereCollider3D() : Collider3D(ColliderKind3D::Sphere) {}
    float GetRadius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }

private:
    Vector3 LocalHalfExtents() const override { return {_radius, _radius, _radius}; }
    float _radius = 0.5f;
};

}  // namespace engine
