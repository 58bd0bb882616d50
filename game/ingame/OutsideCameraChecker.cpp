/*
 * Update clears a flag that each MainCamera draw sets; finding it still clear, it records the
 * object as outside and stops checking. StartCheck presets the flag, sparing the first Update.
 */
#include "game/ingame/OutsideCameraChecker.h"

#include "engine/render/Camera.h"

namespace game {

void OutsideCameraChecker::StartCheck() {
    _isOutside = false;
    _isChecking = true;
    _isRendering = true;
}

void OutsideCameraChecker::Update() {
    if (!_isChecking) {
        return;
    }
    if (_isRendering) {
        _isRendering = false;
        return;
    }
    _isOutside = true;
    _isChecking = false;
}

void OutsideCameraChecker::OnWillRenderObject(const engine::Camera& camera) {
    if (camera.GetName() == "MainCamera") {
        _isRendering = true;
    }
}

}  // namespace game
