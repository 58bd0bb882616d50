#pragma once

#include "engine/core/ColorTarget.h"
#include "engine/core/Component.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

class RectTransform;

// Base of everything a canvas draws (images, raw images, text). A raycast target takes pointer
// events over its rectangle, whether or not it is transparent (a dialog's filter blocks the scene
// behind it this way).
class Graphic : public Component, public ColorTarget, public ILayoutElement {
public:
    Color GetColor() const override { return _color; }
    void SetColor(Color color) override { _color = color; }
    bool GetRaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // The object's RectTransform (nullptr when the object was not made as a UI object).
    RectTransform* GetRectTransform() const;

    // Draws this graphic; called by the UI system in hierarchy order.
    virtual void Draw(RenderBackend& backend) = 0;

    float GetPreferredWidth() const override { return -1.0f; }
    float GetPreferredHeight() const override { return -1.0f; }

protected:
    // The rectangle's world corners as a screen quad showing (sx, sy, sw, sh) of a texture.
    bool MakeRectQuad(ScreenQuad& quad, float sx, float sy, float sw, float sh) const;

private:
    Color _color;
    bool _raycastTarget = true;
};

}  // namespace engine
