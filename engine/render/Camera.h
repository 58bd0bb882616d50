#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

// An orthographic camera looking down the world z axis at the x-y plane. It sees a rectangle
// centred on its position, 2 * orthographic size high and as wide as the screen's aspect makes it.
// Its name is its object's name ("MainCamera" is the game's main view). Screen points are pixels
// from the screen's bottom-left corner, y up.
class Camera : public Component {
public:
    float GetOrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    Color GetBackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }
    // Cameras draw in ascending depth; the lowest fills the screen with its background first.
    float GetDepth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    const std::string& GetName() const;

    // Screen width / height.
    float GetAspect() const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // z of the result is the camera's z plus the given z (the distance in front of the camera).
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The visible world rectangle: bottom-left corner and size.
    void GetViewRect(Vector2& min, Vector2& size) const;

    // The first enabled camera tagged "MainCamera" in the loaded scenes, or nullptr.
    static Camera* Main();

    void OnEnable() override;
    void OnDisable() override;

private:
    float _orthographicSize = 5.0f;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float _depth = -1.0f;
};

}  // namespace engine
