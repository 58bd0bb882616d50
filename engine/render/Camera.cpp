/*
 * Maps between world positions and screen pixels, and keeps the render system's list of cameras up
 * to date. Both conversions start from GetViewRect, which is recomputed from the transform, the
 * orthographic size and the current screen size, so nothing needs refreshing when one of these
 * changes. Enabling a camera registers it and disabling removes it, which is why Main finds
 * enabled cameras only.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"

namespace engine {

const std::string& Camera::GetName() const {
    return GetGameObject().GetName();
}

float Camera::GetAspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

// For size 5 at the origin on a 1600 x 800 screen the aspect is 2, so `min` is (-10, -5) and
// `size` is (20, 10).
void Camera::GetViewRect(Vector2& min, Vector2& size) const {
    const Vector3 centre = GetTransform().GetPosition();
    const float halfHeight = _orthographicSize;
    const float halfWidth = _orthographicSize * GetAspect();
    min = {centre.x - halfWidth, centre.y - halfHeight};
    size = {2.0f * halfWidth, 2.0f * halfHeight};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector2 min;
    Vector2 size;
    GetViewRect(min, size);
    const float z = world.z - GetTransform().GetPosition().z;
    // An orthographic size of zero gives an empty rectangle, which the divisions below could not
    // handle.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return {0.0f, 0.0f, z};
    }
    return {(world.x - min.x) / size.x * static_cast<float>(Screen::Width()),
            (world.y - min.y) / size.y * static_cast<float>(Screen::Height()), z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 min;
    Vector2 size;
    GetViewRect(min, size);
    return {min.x + screen.x / static_cast<float>(Screen::Width()) * size.x,
            min.y + screen.y / static_cast<float>(Screen::Height()) * size.y,
            GetTransform().GetPosition().z + screen.z};
}

Camera* Camera::Main() {
    for (Camera* camera : Engine::Current().GetSystem<RenderSystem>().Cameras()) {
        if (camera->GetGameObject().CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

void Camera::OnEnable() {
    Engine::Current().GetSystem<RenderSystem>().AddCamera(*this);
}
void Camera::OnDisable() {
    // Unlike OnEnable, this accepts that there is no render system, and then has no list to leave.
    if (auto* system = Engine::Current().FindSystem<RenderSystem>()) {
        system->RemoveCamera(*this);
    }
}

}  // namespace engine
