#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/UiEvent.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

// A horizontal slider from min (left) to max (right). Pressing or dragging on it sets the value
// from the pointer's position; a fill rectangle and a handle, when given, follow the value.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    using ValueEvent = UiEvent<float>;

    float GetMinValue() const { return _min; }
    void SetMinValue(float v);
    float GetMaxValue() const { return _max; }
    void SetMaxValue(float v);
    float GetValue() const { return _value; }
    // Clamps to [min, max] (rounds with whole numbers) and tells the listeners if it changed;
    // NaN leaves the value as it is.
    void SetValue(float v);
    // The same without telling the listeners.
    void SetValueWithoutNotify(float v);
    bool GetWholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole) { _wholeNumbers = whole; }
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // 0..1 between min and max.
    float GetNormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(_min + (_max - _min) * t); }

    ValueEvent& OnValueChanged() { return _onValueChanged; }
    void SetFillRect(RectTransform* fill) { _fill = fill; }
    void SetHandleRect(RectTransform* handle) { _handle = handle; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override { OnPointerDown(data); }
    void OnDrag(const PointerEventData& data) override { OnPointerDown(data); }
    void OnEndDrag(const PointerEventData& /*data*/) override {}

private:
    float Constrain(float v) const;
    void UpdateVisuals();

    float _min = 0.0f;
    float _max = 1.0f;
    float _value = 0.0f;
    bool _wholeNumbers = false;
    bool _interactable = true;
    ValueEvent _onValueChanged;
    Ref<RectTransform> _fill;
    Ref<RectTransform> _handle;
};

}  // namespace engine
