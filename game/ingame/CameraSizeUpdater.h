#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace game {

// Sizes the orthographic camera so that the 540 x 960 reference area (100 pixels per unit) stays
// fully visible on any screen shape.
class CameraSizeUpdater : public engine::Component {
public:
    enum class BaseType : std::int32_t { Both = 0, Width = 1, Height = 2 };

    void Awake() override;
    void Update() override;

    // The size for a screen of aspect height / width (pure, for the camera and its tests).
    static float OrthographicSizeFor(float aspect, BaseType baseType, float baseWidth,
                                     float baseHeight, float pixelPerUnit);

    // Scene content.
    engine::Ref<engine::Camera> _camera;
    BaseType _baseType = BaseType::Both;
    float _baseWidth = 540.0f;
    float _baseHeight = 960.0f;
    float _pixelPerUnit = 100.0f;
    bool _isAlwaysUpdate = false;

private:
    void UpdateOrthographicSize();

    float _currentAspect = 0.0f;
};

}  // namespace game
