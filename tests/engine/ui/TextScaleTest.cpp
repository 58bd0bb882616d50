#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UiTestSupport.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRasterizer.h"
#include "support/EngineFixture.h"

namespace {

// Keeps the last quad drawn and the revision its texture had.
class QuadRecorder : public engine::RenderBackend {
public:
    int Width() const override { return 540; }
    int Height() const override { return 960; }
    void BeginFrame(engine::Color) override {}
    void Clear(engine::Color) override {}
    void DrawQuad(const std::shared_ptr<engine::Texture>& texture, const engine::ScreenQuad& q,
                  engine::Color) override {
        texture_ = texture;
        revision = texture ? texture->Revision() : 0;
        width = q.position[1].x - q.position[0].x;
    }
    void SetClip(const engine::ScreenRect*) override {}
    void EndFrame() override {}
    std::shared_ptr<engine::Texture> ReadFrame() override { return nullptr; }

    std::shared_ptr<engine::Texture> texture_;
    std::uint64_t revision = 0;
    float width = 0.0f;
};

class TextScaleTest : public testing_support::EngineTest {
protected:
    // A label of size 30 in a 300 x 100 box on the canvas.
    static engine::Text& Label(engine::GameObject& canvas, const char* text) {
        engine::GameObject& box = ui_test::MakeBox("Label", canvas, {0, 0}, {300, 100});
        auto& t = box.AddComponent<engine::Text>();
        t.SetText(text);
        t.SetFontSize(30);
        return t;
    }
};

// A label popping in (a dialog's pop-in, from half size past full and back) is rasterised once,
// at its first draw, at the size it comes to rest at (its canvas's scale), and drawn stretched
// while the scale moves: landing costs nothing. Settling at another scale draws it again there,
// once; a change of text is drawn at once, even mid-animation.
TEST_F(TextScaleTest, IsRasterisedAtItsRestingSizeWhileTheScaleMoves) {
    if (!engine::TextRasterizer::FontAvailable(engine::FontFace::Body)) {
        GTEST_SKIP() << "no UI font installed (fonts-dejavu-core)";
    }
    engine::GameObject& canvas = ui_test::MakeCanvas();
    engine::GameObject& dialog = ui_test::MakeBox("Dialog", canvas, {0, 0}, {300, 100});
    engine::GameObject& label = ui_test::MakeBox("Label", dialog, {0, 0}, {300, 100});
    auto& text = label.AddComponent<engine::Text>();
    text.SetText("Buy 500 coins");
    text.SetFontSize(30);
    QuadRecorder backend;

    dialog.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    text.Draw(backend);
    const auto first = backend.texture_;
    ASSERT_NE(first, nullptr);
    const std::uint64_t revision = backend.revision;
    const float fullWidth = backend.width / 0.5f;
    EXPECT_NEAR(fullWidth, engine::TextRasterizer::MeasureWidth("Buy 500 coins", 30), 2.0f)
        << "made at the resting size and drawn at half of it";

    for (const float s : {0.6f, 0.75f, 0.9f, 1.05f, 1.0f, 1.0f, 1.0f}) {
        dialog.GetTransform().SetLocalScale({s, s, 1.0f});
        text.Draw(backend);
        EXPECT_EQ(backend.revision, revision) << "scale " << s;
        EXPECT_NEAR(backend.width, fullWidth * s, 0.01f) << "scale " << s;
    }
    EXPECT_EQ(backend.texture_, first);

    // Settled elsewhere: drawn again at that size, into the same texture, and then kept.
    dialog.GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
    text.Draw(backend);
    EXPECT_EQ(backend.revision, revision);
    text.Draw(backend);
    EXPECT_EQ(backend.texture_, first);
    EXPECT_GT(backend.revision, revision);
    EXPECT_NEAR(backend.width, fullWidth * 0.8f, 0.1f * fullWidth);
    const std::uint64_t settled = backend.revision;
    text.Draw(backend);
    EXPECT_EQ(backend.revision, settled);

    dialog.GetTransform().SetLocalScale({0.9f, 0.9f, 1.0f});
    text.SetText("Buy 1000 coins");
    text.Draw(backend);
    EXPECT_GT(backend.revision, settled);
}

// The picture of a label that is gone serves the next label of the same look (a dialog opened
// again): the same texture, in the state it was uploaded in, taken once; another look makes its
// own.
TEST_F(TextScaleTest, ALabelOfTheSameLookTakesThePictureOfOneThatIsGone) {
    if (!engine::TextRasterizer::FontAvailable(engine::FontFace::Body)) {
        GTEST_SKIP() << "no UI font installed (fonts-dejavu-core)";
    }
    engine::GameObject& canvas = ui_test::MakeCanvas();
    const auto label = [&](const char* text) -> engine::Text& { return Label(canvas, text); };
    QuadRecorder backend;
    engine::Text& first = label("YES");
    first.Draw(backend);
    const auto picture = backend.texture_;
    const std::uint64_t revision = backend.revision;
    engine::Destroy(first.GetGameObject());
    Frame();

    label("NO").Draw(backend);
    EXPECT_NE(backend.texture_, picture);
    label("YES").Draw(backend);
    EXPECT_EQ(backend.texture_, picture);
    EXPECT_EQ(backend.revision, revision) << "not drawn again";
    label("YES").Draw(backend);
    EXPECT_NE(backend.texture_, picture) << "taken once";
}

// A label prepared while its scene is built shows in its first frame the picture made then (no
// rasterising in the frame); one prepared for later (a dialog built hidden only to get its labels
// ready) leaves its picture to the label of the same look that the real dialog makes.
TEST_F(TextScaleTest, APreparedLabelDrawsThePictureMadeAhead) {
    if (!engine::TextRasterizer::FontAvailable(engine::FontFace::Body)) {
        GTEST_SKIP() << "no UI font installed (fonts-dejavu-core)";
    }
    engine::GameObject& canvas = ui_test::MakeCanvas();
    const auto label = [&](const char* text) -> engine::Text& { return Label(canvas, text); };
    QuadRecorder backend;
    for (const bool forLater : {false, true}) {
        SCOPED_TRACE(forLater ? "prepared for a later label" : "prepared for itself");
        const char* const text = forLater ? "Retry?" : "Continue?";
        engine::Text& prepared = label(text);
        const std::shared_ptr<engine::Texture> picture = prepared.Prepare(forLater);
        ASSERT_NE(picture, nullptr);
        const std::uint64_t revision = picture->Revision();
        engine::Text& shown = forLater ? label(text) : prepared;
        if (forLater) {
            engine::Destroy(prepared.GetGameObject());
        }
        shown.Draw(backend);
        EXPECT_EQ(backend.texture_, picture);
        EXPECT_EQ(backend.revision, revision) << "not rasterised again";
    }
    EXPECT_EQ(label("").Prepare(false), nullptr);
}

}  // namespace
