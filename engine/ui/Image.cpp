/*
 * Draws a sprite or a whole texture as one quad over the object's rectangle. Both Draw methods
 * work out a source area in texture pixels, let MakeRectQuad join it to the world corners, and
 * draw nothing if the object has no rectangle. A filled image then cuts the quad down before it
 * goes to the backend.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN (a fill worked out as 0 / 0) shows nothing rather than a quad at undefined corners.
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    RectTransform* rect = GetRectTransform();
    if (rect == nullptr || !_sprite) {
        return;
    }
    // Equal anchors make the span zero, so the size delta set next is the whole size, whatever the
    // parent's size.
    rect->SetAnchorMax(rect->GetAnchorMin());
    rect->SetSizeDelta({static_cast<float>(_sprite->GetRect().width),
                        static_cast<float>(_sprite->GetRect().height)});
}

float Image::GetPreferredWidth() const {
    return _sprite ? static_cast<float>(_sprite->GetRect().width) : 0.0f;
}
float Image::GetPreferredHeight() const {
    return _sprite ? static_cast<float>(_sprite->GetRect().height) : 0.0f;
}

void Image::Draw(RenderBackend& backend) {
    float sx = 0.0f;
    float sy = 0.0f;
    float sw = 1.0f;
    float sh = 1.0f;
    if (_sprite) {
        const PixelRect& r = _sprite->GetRect();
        sx = static_cast<float>(r.x);
        sy = static_cast<float>(r.y);
        sw = static_cast<float>(r.width);
        sh = static_cast<float>(r.height);
    }
    ScreenQuad quad;
    if (!MakeRectQuad(quad, sx, sy, sw, sh)) {
        return;
    }
    if (_type == Type::Filled) {
        if (_fillAmount <= 0.0f) {
            return;
        }
        // Keep the part from the origin edge: move the far corners (and their texture points) in.
        const float f = _fillAmount;
        auto lerp = [](Vector2 a, Vector2 b, float t) { return a + (b - a) * t; };
        // Positions and texture points shrink by the same fraction, so the sprite is cropped, not
        // squeezed. From the left, with corners at x 100 and 300 and a fill of 0.25, the right
        // edge moves to 150 and shows the first quarter of the sprite.
        if (_fillOrigin == FillOrigin::Left) {
            quad.position[1] = lerp(quad.position[0], quad.position[1], f);
            quad.position[2] = lerp(quad.position[3], quad.position[2], f);
            quad.uv[1] = lerp(quad.uv[0], quad.uv[1], f);
            quad.uv[2] = lerp(quad.uv[3], quad.uv[2], f);
        } else {
            quad.position[0] = lerp(quad.position[1], quad.position[0], f);
            quad.position[3] = lerp(quad.position[2], quad.position[3], f);
            quad.uv[0] = lerp(quad.uv[1], quad.uv[0], f);
            quad.uv[3] = lerp(quad.uv[2], quad.uv[3], f);
        }
    }
    backend.DrawQuad(_sprite ? _sprite->GetTexture() : nullptr, quad, GetColor());
}

void RawImage::SetUvRect(float x, float y, float width, float height) {
    _uv[0] = x;
    _uv[1] = y;
    _uv[2] = width;
    _uv[3] = height;
}

void RawImage::Draw(RenderBackend& backend) {
    const float tw = _texture ? static_cast<float>(_texture->GetWidth()) : 1.0f;
    const float th = _texture ? static_cast<float>(_texture->GetHeight()) : 1.0f;
    // uvRect is measured from the bottom-left; texture pixels from the top-left.
    ScreenQuad quad;
    // The y flip: with _uv[1] = 0, a height of 0.25 and a texture 200 pixels high, the area starts
    // at (1 - 0 - 0.25) * 200 = 150 and is 50 high, the bottom quarter.
    if (!MakeRectQuad(quad, _uv[0] * tw, (1.0f - _uv[1] - _uv[3]) * th, _uv[2] * tw, _uv[3] * th)) {
        return;
    }
    backend.DrawQuad(_texture, quad, GetColor());
}

}  // namespace engine
