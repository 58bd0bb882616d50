/*
 * Turns presses and drags into a value within a range and places the fill and the handle from it.
 * Values pass through Constrain and are then shown by UpdateVisuals; SetValue also notifies. The
 * range setters reapply the current value, so listeners hear of a new range only when it moves the
 * value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Guarded.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Constrain(float v) const {
    if (std::isnan(v)) {
        return _value;  // not a value: keep the current one
    }
    // The ends may come in either order, while std::clamp needs the lower one first.
    const float lo = std::min(_min, _max);
    const float hi = std::max(_min, _max);
    v = std::clamp(v, lo, hi);
    return _wholeNumbers ? std::round(v) : v;
}

void Slider::SetMinValue(float v) {
    _min = v;
    SetValue(_value);
}

void Slider::SetMaxValue(float v) {
    _max = v;
    SetValue(_value);
}

void Slider::SetValueWithoutNotify(float v) {
    _value = Constrain(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float next = Constrain(v);
    if (next == _value) {
        UpdateVisuals();
        return;
    }
    _value = next;
    UpdateVisuals();
    // Comes last, so a listener that reads the slider finds the new value in place.
    CallGuarded(*this, "onValueChanged", [&] { _onValueChanged.Invoke(_value); });
}

float Slider::GetNormalizedValue() const {
    // Equal ends would divide by zero. Reversed ends work: from 20 to 10, the value 15 gives -5 /
    // -10 = 0.5.
    return _max == _min ? 0.0f : std::clamp((_value - _min) / (_max - _min), 0.0f, 1.0f);
}

void Slider::UpdateVisuals() {
    const float t = GetNormalizedValue();
    if (RectTransform* fill = _fill.Get()) {
        fill->SetAnchors({0.0f, 0.0f}, {t, 1.0f});
    }
    if (RectTransform* handle = _handle.Get()) {
        handle->SetAnchors({t, 0.0f}, {t, 1.0f});
    }
}

void Slider::OnPointerDown(const PointerEventData& data) {
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (!_interactable || rect == nullptr) {
        return;
    }
    const Vector3 local = rect->InverseTransformPoint({data.position.x, data.position.y, 0.0f});
    const Rect r = rect->GetRect();
    if (r.width > 0.0f) {
        SetNormalizedValue(std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f));
    }
}

}  // namespace engine
