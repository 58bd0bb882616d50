/*
 * While IsFollowing is set, LateUpdate raises this object to a height worked out from the followed
 * object and the camera's size, skipping targets at or below the present height.
 */
#include "game/ingame/FollowCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/frame/SceneObjectExtensions.h"

namespace game {

void FollowCamera::Awake() {
    _camera = GetGameObject().GetComponent<engine::Camera>();
}

// After the animators and routines have placed the character, so the frame draws it framed.
void FollowCamera::LateUpdate() {
    if (IsFollowing) {
        Follow();
    }
}

void FollowCamera::Follow() {
    const engine::GameObject* followed = _followObject.Get();
    const engine::Camera* camera = _camera.Get();
    if (followed == nullptr || camera == nullptr) {
        return;
    }
    const float y = followed->GetTransform().GetPosition().y;
    const float s = camera->GetOrthographicSize();
    // Equals (y - s) * rate: with s 4.8, y 6.8 and rate 0.5 the offset is 1 and the target 5.8.
    const float offset = y * _offsetRate - s * _offsetRate;
    if (offset <= 0.0f) {
        return;
    }
    const float target = offset + s;
    if (GetTransform().GetPosition().y >= target) {
        return;
    }
    SetPositionY(*this, target);
}

}  // namespace game
