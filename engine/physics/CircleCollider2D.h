#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle of `radius` around the offset.
class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() : Collider2D(ColliderKind2D::Circle) {}
    float GetRadius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        MarkShapeDirty();
    }

private:
    float _radius = 0.5f;
};

}  // namespace engine
