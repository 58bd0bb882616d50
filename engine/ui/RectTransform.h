#pragma once

#include "engine/core/Transform.h"
#include "engine/core/Vector.h"

namespace engine {

// The transform of a UI object: a rectangle placed relative to its parent's rectangle by anchors,
// pivot, size and anchored position.
class RectTransform : public Transform {
public:
    Vector2 GetAnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 v) { _anchorMin = v; }
    Vector2 GetAnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 v) { _anchorMax = v; }
    Vector2 GetPivot() const { return _pivot; }
    void SetPivot(Vector2 v) { _pivot = v; }
    Vector2 GetSizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 v) { _sizeDelta = v; }
    Vector2 GetAnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 v) { _anchoredPosition = v; }

private:
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _anchoredPosition;
};

}  // namespace engine
