/*
 * Pairs a rectangle's world corners with texture points to make the quad that the image classes
 * draw.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return RectTransform::Of(&GetTransform());
}

bool Graphic::MakeRectQuad(ScreenQuad& quad, float sx, float sy, float sw, float sh) const {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr) {
        return false;
    }
    Vector3 c[4];
    rect->GetWorldCorners(c);
    for (int k = 0; k < 4; ++k) {
        quad.position[k] = {c[k].x, c[k].y};
    }
    // Texture y grows downwards and corner 0 is the bottom-left, so the bottom edge takes sy + sh.
    quad.uv[0] = {sx, sy + sh};
    quad.uv[1] = {sx + sw, sy + sh};
    quad.uv[2] = {sx + sw, sy};
    quad.uv[3] = {sx, sy};
    return true;
}

}  // namespace engine
