#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/UiEvent.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

// Clips the drawing and the pointer hits of everything below its object to its rectangle (the
// viewport of a scroll view).
class RectMask2D : public Component {};

// A scroll view: dragging moves the content rectangle inside the viewport (vertically and/or
// horizontally). Released, the content keeps moving with decaying speed (inertia); pulled past an
// end it stretches with resistance and springs back (elastic clamping).
class ScrollRect : public Component, public IPointerDownHandler, public IDragHandler {
public:
    void SetContent(RectTransform* content) { _content = content; }
    RectTransform* GetContent() const { return _content.Get(); }
    // The viewport (nullptr: this object's own rectangle).
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool GetHorizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool GetVertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    bool GetInertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    float GetDecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }
    float GetElasticity() const { return _elasticity; }
    void SetElasticity(float seconds) { _elasticity = seconds; }
    Vector2 GetVelocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _dragging; }

    // The content's anchored position after each change.
    UiEvent<Vector2>& OnValueChanged() { return _onValueChanged; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void LateUpdate() override;
    // A drag in progress ends here: its release will not reach a hidden scroll view.
    void OnDisable() override;

    // How far the content must move to sit inside the viewport's bounds, if it moved by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;

private:
    RectTransform* ViewRect() const;
    Vector2 LocalCursor(const PointerEventData& data) const;
    void SetContentPosition(Vector2 position);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = false;
    bool _vertical = true;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _elasticity = 0.1f;
    bool _dragging = false;
    Vector2 _velocity;
    Vector2 _pointerStart;
    Vector2 _contentStart;
    Vector2 _previousPosition;
    UiEvent<Vector2> _onValueChanged;
};

}  // namespace engine
