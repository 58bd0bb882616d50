#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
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

// The pictures of labels that are gone, the newest last, within a memory budget.
struct KeptPictures {
    static constexpr std::size_t kBudgetBytes = 4u << 20;
    std::vector<Text::Rendered> pictures;
    std::size_t bytes = 0;

    static std::size_t BytesOf(const Text::Rendered& r) {
        return static_cast<std::size_t>(r.texture->GetWidth()) *
               static_cast<std::size_t>(r.texture->GetHeight()) * 4;
    }
    void Keep(Text::Rendered&& rendered) {
        const std::size_t size = BytesOf(rendered);
        if (size > kBudgetBytes / 8) {
            return;  // a large picture is not worth its memory
        }
        bytes += size;
        pictures.push_back(std::move(rendered));
        std::size_t drop = 0;
        while (bytes > kBudgetBytes) {
            bytes -= BytesOf(pictures[drop++]);
        }
        pictures.erase(pictures.begin(), pictures.begin() + static_cast<long>(drop));
    }
    // Takes the newest picture of that look, if any.
    bool Take(const Text::Rendered& look, Text::Rendered& into) {
        for (auto it = pictures.rbegin(); it != pictures.rend(); ++it) {
            if (it->SameLook(look)) {
                bytes -= BytesOf(*it);
                into = std::move(*it);
                pictures.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
};

KeptPictures& Kept() {
    static KeptPictures kept;
    return kept;
}

[[maybe_unused]] const bool kResetRegistered =
    RegisterProcessStateReset([] { Kept() = KeptPictures{}; });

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
                          _rendered.richText == _richText && _rendered.fontSize == _fontSize &&
                          _rendered.localWrap == localWrap && _rendered.color == rgb &&
                          _rendered.alignX == alignX && _rendered.face == _fontFace &&
                          _rendered.outline == _outline;
    // While the label's scale changes from frame to frame (a pop-in or a zoom, and the first
    // draw), the picture it has is drawn scaled. A picture made meanwhile is made at the size the
    // label most likely comes to rest at, its canvas's scale (or the scale it shows, if larger),
    // so that a dialog popping in has its labels ready when it lands; it is made again only when
    // the scale settles elsewhere.
    const bool scaling = scale != _lastScale;
    _lastScale = scale;
    if (!sameLook || (_rendered.scale != scale && !scaling)) {
        Rasterise(scaling ? std::max(scale, RestingScale()) : scale, localWrap);
    }
    DrawRendered(backend, world, scale);
}

void Text::OnDestroy() {
    LeavePicture();
}

void Text::LeavePicture() {
    if (_rendered.valid && _rendered.texture && _rendered.width > 0) {
        Kept().Keep(std::move(_rendered));
    }
    _rendered = {};
}

void Text::Rasterise(float rasterScale, float localWrap) {
    Color rgb = GetColor();
    rgb.a = 1.0f;
    Rendered look;
    look.text = _text;
    look.richText = _richText;
    look.fontSize = _fontSize;
    look.scale = rasterScale;
    look.localWrap = localWrap;
    look.color = rgb;
    look.alignX = AlignX(_alignment);
    look.face = _fontFace;
    look.outline = _outline;
    if (!_rendered.texture && Kept().Take(look, _rendered)) {
        return;
    }
    if (!_rendered.texture) {
        _rendered.texture = std::make_shared<Texture>(0, 0, "text");
    }
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(_fontSize) * rasterScale)));
    TextOutline outline = _outline;
    outline.width = static_cast<int>(std::lround(static_cast<float>(_outline.width) * rasterScale));
    // Into the label's own texture, so that a changing text (a counter, a recycled list line)
    // updates it in place instead of making a texture, here and on the device.
    const TextRasterizer::Size drawn = TextRasterizer::RenderInto(
        *_rendered.texture,
        TextRasterizer::Layout(Runs(), pixelSize, localWrap * rasterScale, _fontFace), pixelSize,
        rgb, look.alignX, _fontFace, outline);
    look.texture = std::move(_rendered.texture);
    look.width = drawn.width;
    look.height = drawn.height;
    look.valid = true;
    _rendered = std::move(look);
}

std::shared_ptr<Texture> Text::Prepare(bool forLater) {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr || _text.empty()) {
        return nullptr;
    }
    Rasterise(RestingScale(), _wrap ? rect->GetWidth() : 0.0f);
    std::shared_ptr<Texture> picture = _rendered.texture;
    if (forLater) {
        LeavePicture();
    }
    return picture;
}

void Text::DrawRendered(RenderBackend& backend, const Rect& world, float scale) {
    if (_rendered.width <= 0 || _rendered.height <= 0) {
        return;
    }
    const float stretch = _rendered.scale > 0.0f ? scale / _rendered.scale : 1.0f;
    const auto sw = static_cast<float>(_rendered.width);
    const auto sh = static_cast<float>(_rendered.height);
    const float tw = sw * stretch;
    const float th = sh * stretch;
    float x = world.x + (world.width - tw) * AlignX(_alignment);
    float y = world.y + (world.height - th) * (1.0f - AlignY(_alignment));
    if (stretch == 1.0f) {
        x = std::round(x);  // texels on whole pixels stay sharp
        y = std::round(y);
    }
    backend.DrawQuad(_rendered.texture, MakeQuad({x, y, tw, th}, 0.0f, 0.0f, sw, sh),
                     {1.0f, 1.0f, 1.0f, GetColor().a});
}

}  // namespace engine
