#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/RichText.h"

namespace engine {

using TextLineRuns = std::vector<TextRun>;

// The two faces of the UI: Body for small text (DejaVu Sans), Display for titles, numbers and
// buttons (Comfortaa Bold, falling back to DejaVu Sans Bold, then to the body font, with one
// warning, when it is not installed).
enum class FontFace { Body, Display };

// A line drawn around the glyphs, `width` pixels at the drawn size (0: none).
struct TextOutline {
    Color color = Color::Black();
    int width = 0;
    bool operator==(const TextOutline&) const = default;
};

// Measures and draws text with the UI fonts (found at run time among the resources under
// UI/Fonts or where Debian's font packages put them). Without the body font, text is measured by
// an estimate and not drawn, and one error says where the font was looked for.
class TextRasterizer {
public:
    // Loads the font library, finds the faces' files and reads them, as the first text would. A
    // start-up may do it on another thread while its window opens, as long as nothing uses text
    // meanwhile.
    static void PrepareFonts();
    static bool FontAvailable(FontFace face = FontFace::Body);
    static float MeasureWidth(std::string_view utf8, int pixelSize, FontFace face = FontFace::Body);
    static float LineHeight(int pixelSize, FontFace face = FontFace::Body);
    // Breaks runs into lines at '\n' and, when maxWidth > 0, between words so that no line is
    // wider than maxWidth (a single word wider than that stays whole).
    static std::vector<TextLineRuns> Layout(const std::vector<TextRun>& runs, int pixelSize,
                                            float maxWidth, FontFace face = FontFace::Body);
    static float LineWidth(const TextLineRuns& line, int pixelSize, FontFace face = FontFace::Body);
    // Draws the lines into a new texture, each placed by alignX (0 left, 0.5 centre, 1 right)
    // within the widest line. Runs without a colour take `color`; alpha comes from the glyphs
    // (and the run's colour). An outline widens the texture by its width on every side.
    // nullptr when there is nothing to draw or no font.
    static std::shared_ptr<Texture> Render(const std::vector<TextLineRuns>& lines, int pixelSize,
                                           Color color, float alignX,
                                           FontFace face = FontFace::Body,
                                           TextOutline outline = {});

    struct Size {
        int width = 0;
        int height = 0;
    };
    // Draws as Render does, into the top-left corner of `target`, and returns the size drawn
    // (0 x 0 when there is nothing to draw or no font); the rest of the target is transparent.
    // The target grows when the text does not fit and never shrinks, so that a label whose text
    // changes keeps one texture, and the graphics device its copy of it, once it is large enough.
    static Size RenderInto(Texture& target, const std::vector<TextLineRuns>& lines, int pixelSize,
                           Color color, float alignX, FontFace face = FontFace::Body,
                           TextOutline outline = {});
};

}  // namespace engine
