/*
 * Builds the canvases and boxes that UI tests lay out and reaches their RectTransform. Both
 * builders create their object with a RectTransform in place of a plain transform, which is what
 * Rect depends on.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace ui_test {

// The cast is unchecked, so the object must have been created with a RectTransform.
inline engine::RectTransform& Rect(engine::GameObject& o) {
    return static_cast<engine::RectTransform&>(o.GetTransform());
}

inline engine::GameObject& MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
    engine::GameObject& o = engine::GameObject::Create<engine::RectTransform>(name);
    o.AddComponent<engine::Canvas>().SetSortingOrder(sortingOrder);
    o.AddComponent<engine::CanvasScaler>();
    return o;
}

// A child rectangle centred at `center` (parent's local units) with the given size.
inline engine::GameObject& MakeBox(const char* name, engine::GameObject& parent,
                                   engine::Vector2 center, engine::Vector2 size) {
    engine::GameObject& o =
        engine::GameObject::Create<engine::RectTransform>(name, &parent.GetTransform());
    // Size and position are stored relative to the anchors and pivot, so a caller that changes
    // those afterwards changes the resulting rectangle.
    Rect(o).SetSizeDelta(size);
    Rect(o).SetAnchoredPosition(center);
    return o;
}

}  // namespace ui_test
