/*
 * Turns the screen's height / width ratio into the camera's orthographic size, once in Awake and,
 * while _isAlwaysUpdate is set, again in Update when the ratio has changed.
 */
#include "game/ingame/CameraSizeUpdater.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

namespace game {

void CameraSizeUpdater::Awake() {
    UpdateOrthographicSize();
}

void CameraSizeUpdater::Update() {
    // The game is always running here (there is no authoring view), so only the setting counts.
    if (_isAlwaysUpdate) {
        UpdateOrthographicSize();
    }
}

float CameraSizeUpdater::OrthographicSizeFor(float aspect, BaseType baseType, float baseWidth,
                                             float baseHeight, float pixelPerUnit) {
    const float heightSize = baseHeight / pixelPerUnit * 0.5f;
    const float baseAspect = baseHeight / baseWidth;
    const float widthSize = heightSize * (aspect / baseAspect);
    switch (baseType) {
        case BaseType::Height:
            return heightSize;
        case BaseType::Width:
            return widthSize;
        case BaseType::Both:
            break;
    }
    // Picks the larger of the two sizes. With the default fields heightSize is 4.8 and baseAspect
    // about 1.78: a screen ratio of 2.0 gives a widthSize of 5.4, while a ratio of 1.33 keeps 4.8.
    return baseAspect <= aspect ? widthSize : heightSize;
}

void CameraSizeUpdater::UpdateOrthographicSize() {
    const float aspect =
        static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width());
    // _currentAspect starts at 0, so the first call gets past this test; later calls stop here
    // until the screen's shape changes.
    if (std::fabs(aspect - _currentAspect) < 1e-6f * std::fabs(aspect)) {
        return;
    }
    _currentAspect = aspect;
    if (!_camera) {
        _camera = GetGameObject().GetComponent<engine::Camera>();
    }
    if (engine::Camera* camera = _camera.Get()) {
        camera->SetOrthographicSize(
            OrthographicSizeFor(aspect, _baseType, _baseWidth, _baseHeight, _pixelPerUnit));
    }
}

}  // namespace game
