#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/RichText.h"

namespace engine {

using TextLineRuns = std::vector<TextRun>;

// Measures and draws text with the UI font (DejaVu Sans, found at run time among the resources
// under UI/Fonts or where Debian's fonts-dejavu-core puts it). Without the font, text is measured
// by an estimate and not drawn, and one error says where the font was looked for.
class TextRasterizer {
public:
    static bool FontAvailable();
    static float MeasureWidth(std::string_view utf8, int pixelSize);
    static float LineHeight(int pixelSize);
    // Breaks runs into lines at '\n' and, when maxWidth > 0, between words so that no line is
    // wider than maxWidth (a single word wider than that stays whole).
    static std::vector<TextLineRuns> Layout(const std::vector<TextRun>& runs, int pixelSize,
                                            float maxWidth);
    static float LineWidth(const TextLineRuns& line, int pixelSize);
    // Draws the lines into a new texture, each placed by alignX (0 left, 0.5 centre, 1 right)
    // within the widest line. Runs without a colour take `color`; alpha comes from the glyphs
    // (and the run's colour). nullptr when there is nothing to draw or no font.
    static std::shared_ptr<Texture> Render(const std::vector<TextLineRuns>& lines, int pixelSize,
                                           Color color, float alignX);
};

}  // namespace engine
