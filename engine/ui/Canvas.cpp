/*
 * Fits a canvas to the screen and works out its scale. An outermost canvas takes its factor from
 * its CanvasScaler, or 1 without one, and sets size, scale and position from it; a nested canvas
 * copies the factor of the canvas around it. Both then lay out their tree. Enabling adds the
 * canvas to UiSystem and disabling removes it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    if (_mode == ScaleMode::ConstantPixelSize) {
        // The result must stay above zero, since UpdateRect divides by it.
        return _constantScale > 0.0f ? _constantScale : 1.0f;
    }
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f || screenWidth <= 0 ||
        screenHeight <= 0) {
        return 1.0f;
    }
    const float logWidth = std::log2(static_cast<float>(screenWidth) / _referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(screenHeight) / _referenceResolution.y);
    const float match = std::clamp(_match, 0.0f, 1.0f);
    // Blends in logarithms, so doubling and halving weigh the same. For 1080 x 960 against 540 x
    // 960 the logs are 1 and 0; match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

bool Canvas::IsDrawnOnItsOwn() const {
    const Transform* parent = GetTransform().GetParent();
    return parent == nullptr || parent->GetGameObject().GetComponentInParent<Canvas>() == nullptr ||
           _overrideSorting;
}

void Canvas::UpdateRect() {
    RectTransform* rect = RectTransform::Of(&GetTransform());
    if (rect == nullptr) {
        return;
    }
    const Transform* parent = GetTransform().GetParent();
    const Canvas* outer =
        parent != nullptr ? parent->GetGameObject().GetComponentInParent<Canvas>() : nullptr;
    if (outer == nullptr) {
        // A canvas not inside another one covers the screen, also when it hangs below a plain
        // object (a service root that holds it).
        const auto* scaler = GetGameObject().GetComponent<CanvasScaler>();
        _scaleFactor = scaler != nullptr
                           ? scaler->ComputeScaleFactor(Screen::Width(), Screen::Height())
                           : 1.0f;
        const float w = static_cast<float>(Screen::Width());
        const float h = static_cast<float>(Screen::Height());
        // Set only what changed: each change lays the tree out again.
        const Vector2 size{w / _scaleFactor, h / _scaleFactor};
        const Vector3 scale{_scaleFactor, _scaleFactor, 1.0f};
        const Vector3 centre{w * 0.5f, h * 0.5f, 0.0f};
        if (!(rect->GetPivot() == Vector2{0.5f, 0.5f})) {
            rect->SetPivot({0.5f, 0.5f});
        }
        if (!(rect->GetSizeDelta() == size)) {
            rect->SetSizeDelta(size);
        }
        if (!(rect->GetLocalScale() == scale)) {
            rect->SetLocalScale(scale);
        }
        if (!(rect->GetLocalEulerAngles() == Vector3{})) {
            rect->SetLocalEulerAngles({});
        }
        if (!(rect->GetPosition() == centre)) {
            rect->SetPosition(centre);
        }
    } else {
        // This is the factor the outer canvas stored in its last update, so it is current only
        // when the outer one was updated first.
        _scaleFactor = outer->_scaleFactor;
    }
    rect->ApplyLayout();
    LayoutRebuilder::RebuildControlledLayouts(*rect);
}

void Canvas::OnEnable() {
    Engine::Current().GetSystem<UiSystem>().AddCanvas(*this);
}
void Canvas::OnDisable() {
    if (auto* system = Engine::Current().FindSystem<UiSystem>()) {
        system->RemoveCanvas(*this);
    }
}

}  // namespace engine
