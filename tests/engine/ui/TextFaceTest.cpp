#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/ui/TextRasterizer.h"
#include "support/EngineFixture.h"

namespace {

using engine::FontFace;
using engine::TextRasterizer;

class TextFaceTest : public testing_support::EngineTest {};

// Titles and numbers use the display face, which is another font than the body's (its own, or
// the bold fallback), and an outline widens the drawn text by its width on every side, in the
// outline's colour around glyphs of the text's colour.
TEST_F(TextFaceTest, DisplayFaceAndOutline) {
    if (!TextRasterizer::FontAvailable(FontFace::Display)) {
        GTEST_SKIP() << "no UI font installed (fonts-dejavu-core, fonts-comfortaa)";
    }
    EXPECT_NE(TextRasterizer::MeasureWidth("STAGE 12", 40, FontFace::Display),
              TextRasterizer::MeasureWidth("STAGE 12", 40, FontFace::Body));

    const std::vector<engine::TextLineRuns> lines = {{{"I", std::nullopt}}};
    const engine::Color white = engine::Color::White();
    auto plain = TextRasterizer::Render(lines, 40, white, 0.0f, FontFace::Display);
    auto outlined = TextRasterizer::Render(lines, 40, white, 0.0f, FontFace::Display,
                                           {engine::Color{0, 0, 1, 1}, 4});
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(outlined, nullptr);
    EXPECT_EQ(outlined->GetWidth(), plain->GetWidth() + 8);
    EXPECT_EQ(outlined->GetHeight(), plain->GetHeight() + 8);

    // Across the middle row: blue outline, white stem, blue outline.
    const int y = outlined->GetHeight() / 2;
    std::string seen;
    for (int x = 0; x < outlined->GetWidth(); ++x) {
        const std::uint32_t p = outlined->PixelAt(x, y);
        const char kind = (p & 0xFF) < 0xF0 ? ' ' : (p >> 24) > 0xF0 ? 'w' : 'b';  // 0xRRGGBBAA
        if (seen.empty() || seen.back() != kind) {
            seen += kind;
        }
    }
    EXPECT_NE(seen.find("bwb"), std::string::npos) << seen;
}

// Another part of the program may use SDL_ttf too (a bare SDL loop beside the engine in a
// benchmark): its own TTF_Init and TTF_Quit, made around the engine's first text, leave the fonts
// the engine keeps open working. Each test runs in a process of its own, so the other user is the
// first to initialise the library here.
TEST_F(TextFaceTest, AnotherUserOfTheFontLibraryQuittingLeavesTheTextWorking) {
    ASSERT_EQ(TTF_Init(), 0);
    const std::vector<engine::TextLineRuns> lines = {{{"STAGE 3", std::nullopt}}};
    auto before = TextRasterizer::Render(lines, 30, engine::Color::White(), 0.0f);
    TTF_Quit();
    if (!TextRasterizer::FontAvailable(FontFace::Body)) {
        GTEST_SKIP() << "no UI font installed (fonts-dejavu-core)";
    }
    auto after = TextRasterizer::Render(lines, 30, engine::Color::White(), 0.0f);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Pixels(), before->Pixels());
}

}  // namespace
