/*
 * Checks what is left when a shorter text is drawn where a longer one was, first straight into a
 * texture through RenderInto, then through a label on a canvas captured by an off-screen target.
 * The texture stays as wide as the longest text so far, so old pixels have to be cleared and
 * alignment has to go by the new text's own width. Both tests read pixels back and look for ink.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRasterizer.h"
#include "support/EngineFixture.h"

namespace {

using engine::TextRasterizer;

class TextTextureTest : public testing_support::EngineTest {
protected:
    // A skip raised in SetUp keeps the test body from running, so the tests need no font check of
    // their own.
    void SetUp() override {
        if (!TextRasterizer::FontAvailable()) {
            GTEST_SKIP() << "no UI font installed (fonts-dejavu-core)";
        }
    }
};

// Drawing into a texture already used keeps it as large as it was, and leaves nothing of the
// earlier text beyond the new one.
TEST_F(TextTextureTest, ARenderIntoAUsedTextureKeepsItsSizeAndClearsTheRest) {
    const engine::Color white = engine::Color::White();
    // It starts without any size, so the first render has to grow it to the text.
    engine::Texture texture(0, 0, "text");
    const auto wide =
        TextRasterizer::RenderInto(texture, {{{"WWWWWWWW", std::nullopt}}}, 30, white, 0.0f);
    ASSERT_GT(wide.width, 0);
    EXPECT_EQ(texture.GetWidth(), wide.width);
    const auto narrow =
        TextRasterizer::RenderInto(texture, {{{"i", std::nullopt}}}, 30, white, 0.0f);
    ASSERT_GT(narrow.width, 0);
    EXPECT_LT(narrow.width, wide.width);
    EXPECT_EQ(texture.GetWidth(), wide.width) << "never shrinks";
    int inkInside = 0;
    int inkBeyond = 0;
    for (int y = 0; y < texture.GetHeight(); ++y) {
        for (int x = 0; x < texture.GetWidth(); ++x) {
            // The lowest byte is the alpha, so even a faint edge pixel counts as ink. A pixel is
            // inside only when it lies within both the width and the height returned for the short
            // text.
            const bool ink = (texture.PixelAt(x, y) & 0xFFu) != 0;
            (x < narrow.width && y < narrow.height ? inkInside : inkBeyond) += ink ? 1 : 0;
        }
    }
    // Without this, a render that drew nothing would pass the check below.
    EXPECT_GT(inkInside, 0);
    EXPECT_EQ(inkBeyond, 0);
}

// A right-aligned label whose text gets shorter stands at the right edge of its rectangle.
TEST_F(TextTextureTest, AShorterTextInTheSameLabelIsAlignedByItsOwnWidth) {
    engine::OffscreenTarget target(200, 60);
    ASSERT_TRUE(target.IsValid());
    engine::GameObject::Create("MainCamera")
        .AddComponent<engine::Camera>()
        .SetBackgroundColor({0, 0, 0, 1});
    engine::GameObject& canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& box = ui_test::MakeBox("Label", canvas, {0, 0}, {200, 60});
    // Anchors and pivot in the corner at position 0 make the box cover the 200 x 60 target
    // exactly.
    ui_test::Rect(box).SetAnchors({0, 0}, {0, 0});
    ui_test::Rect(box).SetPivot({0, 0});
    auto& label = box.AddComponent<engine::Text>();
    label.SetColor(engine::Color::White());
    label.SetFontSize(30);
    label.SetAlignment(engine::TextAnchor::MiddleRight);
    label.SetText("WWWWWWW");
    // The long text has to be drawn once, so that the label already has a wide picture when the
    // text shrinks.
    Frame();
    label.SetText("i");
    Frame();
    auto picture = target.Capture();
    ASSERT_TRUE(picture);
    // One past the last column, which stands for no ink found.
    int leftmostInk = 200;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            // The shift drops the alpha. The background is black, so any colour left is text.
            if ((picture->PixelAt(x, y) >> 8) != 0) {
                leftmostInk = std::min(leftmostInk, x);
            }
        }
    }
    ASSERT_LT(leftmostInk, 200) << "the text is drawn";
    EXPECT_GT(leftmostInk, 170) << "the short text at the right edge, nothing of the long one";
}

}  // namespace
