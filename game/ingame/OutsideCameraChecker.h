#pragma once

#include "engine/core/Component.h"

namespace game {

// Tells whether its object went a whole frame without being drawn by the camera "MainCamera".
class OutsideCameraChecker : public engine::Component {
public:
    void StartCheck();
    bool IsOutside() const { return _isOutside; }

    void Update() override;
    void OnWillRenderObject(const engine::Camera& camera) override;

private:
    bool _isOutside = false;
    bool _isChecking = false;
    bool _isRendering = false;
};

}  // namespace game
