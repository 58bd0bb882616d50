#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace game {

// The far scenery of a stage's theme behind the climb: the theme's background with its sky tiled
// above it, on the camera's object, drifting down at a fraction of the camera's climb (parallax).
class ThemeBackdrop : public engine::Component {
public:
    // Shows the theme ("rock", "brick", "ice") with enough sky for a stage of this height.
    void SetTheme(const std::string& theme, float stageHeight);
    void LateUpdate() override;

    // Scene content.
    engine::Ref<engine::Camera> _camera;
    float _baseY = 4.8f;     // the camera's start height, where the background sits centred
    float _parallax = 0.5f;  // the share of the camera's climb the scenery lags behind

private:
    std::vector<engine::Ref<engine::SpriteRenderer>> _layers;
};

}  // namespace game
