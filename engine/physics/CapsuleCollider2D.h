#pragma once

#include <cstdint>

#include "engine/physics/Collider2D.h"

namespace engine {

enum class CapsuleDirection2D : std::uint8_t { Vertical, Horizontal };

// A capsule filling `size` (a rectangle with fully rounded ends along `direction`), centred on
// the offset. A capsule whose length does not exceed its width is a circle.
class CapsuleCollider2D : public Collider2D {
public:
    CapsuleCollider2D() : Collider2D(ColliderKind2D::Capsule) {}
    Vector2 GetSize() const { return _size; }
    void SetSize(Vector2 size) {
        _size = size;
        MarkShapeDirty();
    }
    CapsuleDirection2D GetDirection() const { return _direction; }
    void SetDirection(CapsuleDirection2D direction) {
        _direction = direction;
        MarkShapeDirty();
    }

private:
    Vector2 _size{0.5f, 1.0f};
    CapsuleDirection2D _direction = CapsuleDirection2D::Vertical;
};

}  // namespace engine
