#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle of `size`, centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() : Collider2D(ColliderKind2D::Box) {}
    Vector2 GetSize() const { return _size; }
    void SetSize(Vector2 size) {
        _size = size;
        MarkShapeDirty();
    }

private:
    Vector2 _size{1.0f, 1.0f};
};

}  // namespace engine
