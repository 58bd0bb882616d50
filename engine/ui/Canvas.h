#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

class RectTransform;

// A screen-space overlay canvas on a root UI object (one made with
// GameObject::Create<RectTransform>). Each frame the UI system sizes its rectangle to the screen,
// divided by the scale factor of its CanvasScaler (1 without one), and scales it back up, so that
// world positions of everything under it are screen pixels. Canvases draw over the cameras in
// ascending sorting order; a canvas below another draws with its parent unless it overrides the
// sorting.
class Canvas : public Component {
public:
    int GetSortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool GetOverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }
    // The scale from canvas units to screen pixels used in the last update.
    float GetScaleFactor() const { return _scaleFactor; }
    // True when this canvas draws on its own (a root, or one that overrides the sorting).
    bool IsDrawnOnItsOwn() const;

    // Fits the rectangle to the screen and lays out everything below it.
    void UpdateRect();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    float _scaleFactor = 1.0f;
    std::uint64_t _sequence = 0;
};

// How a canvas scales with the screen: a constant factor, or from a reference resolution
// (540 x 960 by default), matching the width (0), the height (1) or between them logarithmically.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode GetScaleMode() const { return _mode; }
    void SetScaleMode(ScaleMode mode) { _mode = mode; }
    Vector2 GetReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    float GetMatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = match; }
    float GetConstantScaleFactor() const { return _constantScale; }
    void SetConstantScaleFactor(float scale) { _constantScale = scale; }

    // The factor for a screen of this size.
    float ComputeScaleFactor(int screenWidth, int screenHeight) const;

private:
    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{540.0f, 960.0f};
    float _match = 0.0f;
    float _constantScale = 1.0f;
};

}  // namespace engine
