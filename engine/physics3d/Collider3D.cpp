/*
 * Computes the world-space centre and half size that the overlap test reads, and registers the
 * collider with TriggerSystem3D while it is enabled. Nothing is cached: both values are worked out
 * anew from the transform on each call.
 */
#include "engine/physics3d/Collider3D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/TriggerSystem3D.h"

namespace engine {

namespace {

// The object's scale in world space (the product of the scales up its parents; no shear).
Vector3 WorldScale(const Transform& transform) {
    Vector3 scale{1.0f, 1.0f, 1.0f};
    for (const Transform* t = &transform; t != nullptr; t = t->GetParent()) {
        const Vector3 s = t->GetLocalScale();
        scale = {scale.x * s.x, scale.y * s.y, scale.z * s.z};
    }
    return scale;
}

}  // namespace

Vector3 Collider3D::WorldCenter() const {
    const Vector3 scale = WorldScale(GetTransform());
    // The scale keeps its sign here, so a negative one moves the centre to the other side.
    return GetTransform().GetPosition() +
           Vector3{_center.x * scale.x, _center.y * scale.y, _center.z * scale.z};
}

Vector3 Collider3D::WorldHalfExtents() const {
    const Vector3 scale = WorldScale(GetTransform());
    const Vector3 half = LocalHalfExtents();
    if (_kind == ColliderKind3D::Sphere) {
        // A sphere stays a sphere, so the largest axis scale is used for all: radius 0.5 under
        // scale (1, -3, 2) gives 1.5.
        const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        return half * s;
    }
    return {half.x * std::fabs(scale.x), half.y * std::fabs(scale.y), half.z * std::fabs(scale.z)};
}

void Collider3D::OnEnable() {
    Engine::Current().GetSystem<TriggerSystem3D>().Add(*this);
}

void Collider3D::OnDisable() {
    Engine::Current().GetSystem<TriggerSystem3D>().Remove(*this);
}

}  // namespace engine
