#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextRasterizer.h"

namespace engine {

struct Rect;

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A text label in the UI font. With rich text on (the default), <color=...> tags colour parts of
// the text. Lines break at '\n' and, with wrapping on (the default), between words at the
// rectangle's width; text may overflow the rectangle vertically.
class Text : public Graphic {
public:
    Text();

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    int GetFontSize() const { return _fontSize; }
    void SetFontSize(int size);
    TextAnchor GetAlignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    bool GetRichText() const { return _richText; }
    void SetRichText(bool rich) {
        _richText = rich;
        _preferredWidth = _preferredHeight = -1.0f;
    }
    FontFace GetFontFace() const { return _fontFace; }
    void SetFontFace(FontFace face);
    // A line around the glyphs, its width in reference pixels (scaled with the canvas); 0: none.
    const TextOutline& GetOutline() const { return _outline; }
    void SetOutline(Color color, int width) { _outline = {color, std::max(0, width)}; }
    bool GetWrap() const { return _wrap; }
    void SetWrap(bool wrap) {
        _wrap = wrap;
        _preferredHeight = -1.0f;
    }

    // Unwrapped width of the widest line, and the height of the lines at the current width.
    float GetPreferredWidth() const override;
    float GetPreferredHeight() const override;

    void Draw(RenderBackend& backend) override;
    // Rasterises the label now as it shows at rest (at its canvas's scale) and returns the
    // picture, so that its first frame has nothing to rasterise (nullptr when there is no text).
    // With `forLater` the picture is left for a label of the same look made later, as a destroyed
    // label's is: for a tree built only to get a dialog's pictures ready before it opens.
    std::shared_ptr<Texture> Prepare(bool forLater);

    // Its picture outlives it for a while: a label made later with the same look (a dialog opened
    // again) takes it instead of rasterising and uploading the text anew.
    void OnDestroy() override;

    // The text as last drawn: kept in one texture for the label's life, the picture in its
    // top-left width x height pixels.
    struct Rendered {
        std::shared_ptr<Texture> texture;
        int width = 0;
        int height = 0;
        bool valid = false;
        std::string text;
        bool richText = true;
        int fontSize = 0;
        float scale = 0.0f;      // the label's scale on screen when it was rasterised
        float localWrap = 0.0f;  // the wrapping width in the label's own units (0: no wrap)
        Color color;
        float alignX = 0.0f;
        FontFace face = FontFace::Body;
        TextOutline outline;

        bool SameLook(const Rendered& o) const {
            return text == o.text && richText == o.richText && fontSize == o.fontSize &&
                   scale == o.scale && localWrap == o.localWrap && color == o.color &&
                   alignX == o.alignX && face == o.face && outline == o.outline;
        }
    };

private:
    std::vector<TextRun> Runs() const;
    // The scale a label shows at rest: its canvas's.
    float RestingScale() const;
    // Makes the picture of the label's text at `rasterScale` (or takes a kept one of that look).
    void Rasterise(float rasterScale, float localWrap);
    // Leaves the picture to a label of the same look made later (the pictures of labels that are
    // gone, within a memory budget).
    void LeavePicture();
    // Draws the picture it has, stretched from the scale it was made at to `scale`.
    void DrawRendered(RenderBackend& backend, const Rect& world, float scale);

    std::string _text;
    int _fontSize = 14;
    FontFace _fontFace = FontFace::Body;
    TextOutline _outline;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _richText = true;
    bool _wrap = true;
    Rendered _rendered;
    float _lastScale = 0.0f;                // the scale at the last draw
    mutable float _preferredWidth = -1.0f;  // cached until text or size change
    mutable float _preferredHeight = -1.0f;
    mutable float _preferredHeightWidth = -1.0f;  // the width it was measured at
};

}  // namespace engine
