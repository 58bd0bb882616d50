#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextRasterizer.h"

namespace engine {
namespace {

float AlignX(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0 upper, 0.5 middle, 1 lower.
float AlignY(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace

Text::Text() {
    SetColor({50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f});
}

void Text::SetText(std::string text) {
    if (text != _text) {
        _text = std::move(text);
        _preferredWidth = -1.0f;
        _preferredHeight = -1.0f;
    }
}

void Text::SetFontSize(int size) {
    _fontSize = std::clamp(size, 1, 300);
    _preferredWidth = -1.0f;
    _preferredHeight = -1.0f;
}

void Text::SetFontFace(FontFace face) {
    _fontFace = face;
    _preferredWidth = -1.0f;
    _preferredHeight = -1.0f;
}

std::vector<TextRun> Text::Runs() const {
    if (_richText) {
        return ParseRichText(_text);
    }
    return {TextRun{_text, std::nullopt}};
}

float Text::GetPreferredWidth() const {
    if (_preferredWidth < 0.0f) {
        float widest = 0.0f;
        for (const auto& line : TextRasterizer::Layout(Runs(), _fontSize, 0.0f, _fontFace)) {
            widest = std::max(widest, TextRasterizer::LineWidth(line, _fontSize, _fontFace));
        }
        _preferredWidth = widest;
    }
    return _preferredWidth;
}

float Text::GetPreferredHeight() const {
    const RectTransform* rect = GetRectTransform();
    const float width = _wrap && rect != nullptr ? rect->GetWidth() : 0.0f;
    if (_preferredHeight < 0.0f || _preferredHeightWidth != width) {
        const auto lines = TextRasterizer::Layout(Runs(), _fontSize, width, _fontFace);
        _preferredHeight =
            static_cast<float>(lines.size()) * TextRasterizer::LineHeight(_fontSize, _fontFace);
        _preferredHeightWidth = width;
    }
    return _preferredHeight;
}

float Text::RestingScale() const {
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    return canvas != nullptr ? canvas->GetScaleFactor() : 1.0f;
}

void Text::Draw(RenderBackend& backend) {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr || _text.empty()) {
        return;
    }
    const Rect world = rect->GetWorldRect();
    const float localWidth = rect->GetWidth();
    const float scale = localWidth > 0.0f ? world.width / localWidth : 1.0f;
    Color rgb = GetColor();
    rgb.a = 1.0f;
    const float alignX = AlignX(_alignment);
    const float localWrap = _wrap ? localWidth : 0.0f;
    const bool sameLook = _rendered.valid && _rendered.text == _text &&
                          _rendered.fontSize == _fontSize && _rendered.localWrap == localWrap &&
                          _rendered.color == rgb && _rendered.alignX == alignX &&
                          _rendered.face == _fontFace && _rendered.outline == _outline;
    // While the label's scale changes from frame to frame (a pop-in or a zoom, and the first
    // draw), the picture it has is drawn scaled. A picture made meanwhile is made at the size the
    // label most likely comes to rest at, its canvas's scale (or the scale it shows, if larger),
    // so that a dialog popping in has its labels ready when it lands; it is made again only when
    // the scale settles elsewhere.
    const bool scaling = scale != _lastScale;
    _lastScale = scale;
    if (!sameLook || (_rendered.scale != scale && !scaling)) {
        if (!_rendered.texture) {
            _rendered.texture = std::make_shared<Texture>(0, 0, "text");
        }
        const float rasterScale = scaling ? std::max(scale, RestingScale()) : scale;
        const int pixelSize =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(_fontSize) * rasterScale)));
        TextOutline outline = _outline;
        outline.width =
            static_cast<int>(std::lround(static_cast<float>(_outline.width) * rasterScale));
        // Into the label's own texture, so that a changing text (a counter, a recycled list
        // line) updates it in place instead of making a texture, here and on the device.
        const TextRasterizer::Size drawn = TextRasterizer::RenderInto(
            *_rendered.texture,
            TextRasterizer::Layout(Runs(), pixelSize, localWrap * rasterScale, _fontFace),
            pixelSize, rgb, alignX, _fontFace, outline);
        _rendered.width = drawn.width;
        _rendered.height = drawn.height;
        _rendered.valid = true;
        _rendered.text = _text;
        _rendered.fontSize = _fontSize;
        _rendered.scale = rasterScale;
        _rendered.localWrap = localWrap;
        _rendered.color = rgb;
        _rendered.alignX = alignX;
        _rendered.face = _fontFace;
        _rendered.outline = _outline;
    }
    if (_rendered.width <= 0 || _rendered.height <= 0) {
        return;
    }
    const float stretch = _rendered.scale > 0.0f ? scale / _rendered.scale : 1.0f;
    const auto sw = static_cast<float>(_rendered.width);
    const auto sh = static_cast<float>(_rendered.height);
    const float tw = sw * stretch;
    const float th = sh * stretch;
    float x = world.x + (world.width - tw) * alignX;
    float y = world.y + (world.height - th) * (1.0f - AlignY(_alignment));
    if (stretch == 1.0f) {
        x = std::round(x);  // texels on whole pixels stay sharp
        y = std::round(y);
    }
    backend.DrawQuad(_rendered.texture, MakeQuad({x, y, tw, th}, 0.0f, 0.0f, sw, sh),
                     {1.0f, 1.0f, 1.0f, GetColor().a});
}

}  // namespace engine
