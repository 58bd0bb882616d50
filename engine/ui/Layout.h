#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Places the active child rectangles in a row, left to right in sibling order, with a spacing
// between them and padding inside the edges; the row as a whole sits in the rectangle by the
// child alignment. Children keep their own sizes. Its preferred size is the row's size.
class HorizontalLayoutGroup : public Component, public ILayoutElement {
public:
    float GetSpacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    TextAnchor GetChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { _childAlignment = alignment; }
    const RectOffset& GetPadding() const { return _padding; }
    void SetPadding(RectOffset padding) { _padding = padding; }

    float GetPreferredWidth() const override;
    float GetPreferredHeight() const override;
    // Positions the children (the rebuild calls this after the children have their sizes).
    void SetLayout();

private:
    float _spacing = 0.0f;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    RectOffset _padding;
};

// Sizes its own rectangle to the preferred size of its object's layout elements (a text, an
// image, a layout group), per axis.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode GetHorizontalFit() const { return _horizontal; }
    void SetHorizontalFit(FitMode mode) { _horizontal = mode; }
    FitMode GetVerticalFit() const { return _vertical; }
    void SetVerticalFit(FitMode mode) { _vertical = mode; }

    void SetLayout();

private:
    FitMode _horizontal = FitMode::Unconstrained;
    FitMode _vertical = FitMode::Unconstrained;
};

// The preferred size of an object: the largest of its layout elements' (0 without any).
float PreferredWidthOf(const RectTransform& rect);
float PreferredHeightOf(const RectTransform& rect);
// The size a layout group counts for a child: its preferred size where a fitter drives it,
// otherwise its current size.
float LayoutWidthOf(const RectTransform& rect);
float LayoutHeightOf(const RectTransform& rect);

}  // namespace engine
