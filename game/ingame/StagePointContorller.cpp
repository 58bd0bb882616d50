/*
 * Answers where the character hangs, climbs and stands at a point, and on which side of the wall
 * that point is. The positions are read from the linked transforms at the time of the call.
 */
#include "game/ingame/StagePointContorller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {

// When the reference gives no transform, the component's own position is used instead.
engine::Vector3 PositionOf(const engine::Ref<engine::Transform>& transform,
                           const engine::Component& fallback) {
    if (engine::Transform* t = transform.Get()) {
        return t->GetPosition();
    }
    return fallback.GetTransform().GetPosition();
}

}  // namespace

void StagePointContorller::Awake() {
    // Hides the previews listed at the time of this call, so the list has to be filled before it
    // runs.
    for (const auto& preview : _previewObjectList) {
        if (engine::GameObject* object = preview.Get()) {
            object->SetActive(false);
        }
    }
}

bool StagePointContorller::IsLeft() const {
    const engine::SpriteRenderer* preview = _grabPreviewSprite.Get();
    // A point with no preview counts as left.
    return preview == nullptr || !preview->GetFlipX();
}

engine::Vector3 StagePointContorller::GrabPointPosition() const {
    return PositionOf(_grabTransform, *this);
}

engine::Vector3 StagePointContorller::ClimbPointPosition() const {
    return PositionOf(_climbTransform, *this);
}

engine::Vector3 StagePointContorller::ClimbedPointPosition() const {
    return PositionOf(_climbedTransform, *this);
}

}  // namespace game
