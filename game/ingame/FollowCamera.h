#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

// Moves the camera up with the followed object, never down.
class FollowCamera : public engine::Component {
public:
    void Awake() override;
    void LateUpdate() override;

    bool IsFollowing = true;

    // Scene content.
    engine::Ref<engine::GameObject> _followObject;
    float _offsetRate = 1.0f;

private:
    void Follow();

    engine::Ref<engine::Camera> _camera;
};

}  // namespace game
