/*
 * Checks how canvas scaling, anchors, pivot, size delta, rotation and parenting turn into
 * rectangles, both in a transform's own units and in screen pixels. A test first fixes the screen
 * size, builds a canvas with boxes on it through the ui_test helpers and runs a frame, then reads
 * the geometry back. Local rectangles are measured from the pivot, while world rectangles are in
 * pixels, so the expected numbers differ by the canvas scale.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "support/EngineFixture.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using ui_test::Rect;

class RectTransformTest : public testing_support::EngineTest {
protected:
    // The screen size is static state that outlives a test. Restoring it here also covers a test
    // that leaves early.
    ~RectTransformTest() override {
        engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
    }
};

void ExpectRect(const engine::Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(RectTransformTest, CanvasScalesFromTheReferenceResolution) {
    struct Case {
        int w, h;
        float match, scale, canvasW, canvasH;
    };
    // Match 0 takes the scale from the width and 1 from the height. At 1080 x 2340 that is 1080 /
    // 540 = 2 or 2340 / 960 = 2.4375, and the latter leaves a canvas 1080 / 2.4375 = 443.077 units
    // wide.
    const Case cases[] = {
        {1080, 1920, 0.0f, 2.0f, 540.0f, 960.0f},
        {1080, 2340, 0.0f, 2.0f, 540.0f, 1170.0f},      // width kept, taller canvas
        {1080, 2340, 1.0f, 2.4375f, 443.077f, 960.0f},  // height kept
        {540, 960, 0.5f, 1.0f, 540.0f, 960.0f},
    };
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        engine::GameObject& canvas = ui_test::MakeCanvas();
        canvas.GetComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(c.match);
        Frame();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(canvas.GetComponent<engine::Canvas>()->GetScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(Rect(canvas).GetWidth(), c.canvasW, 1e-2f);
        EXPECT_NEAR(Rect(canvas).GetHeight(), c.canvasH, 1e-2f);
        // The canvas covers the screen in world (screen-pixel) space.
        ExpectRect(Rect(canvas).GetWorldRect(), 0.0f, 0.0f, static_cast<float>(c.w),
                   static_cast<float>(c.h));
        EXPECT_EQ(canvas.GetComponent<engine::CanvasScaler>()->GetReferenceResolution(),
                  Vector2(540.0f, 960.0f));
        engine::Destroy(canvas);
        Frame();
    }
}

TEST_F(RectTransformTest, AnchorsPivotSizeAndAnchoredPositionPlaceTheRectangle) {
    engine::Screen::SetSize(1080, 1920);
    engine::GameObject& canvas = ui_test::MakeCanvas();
    Frame();
    // Stretched along the bottom with 10 units margins, 100 high, pivot at its bottom centre.
    engine::GameObject& bar = ui_test::MakeBox("bar", canvas, {0.0f, 20.0f}, {-20.0f, 100.0f});
    RectTransform& r = Rect(bar);
    r.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    r.SetPivot({0.5f, 0.0f});
    // The anchors span the canvas's 540 units and the size delta of -20 is added to that span,
    // giving 520. With the pivot halfway along, the local rectangle starts at -260.
    EXPECT_NEAR(r.GetWidth(), 520.0f, 1e-3f);
    EXPECT_NEAR(r.GetHeight(), 100.0f, 1e-3f);
    ExpectRect(r.GetRect(), -260.0f, 0.0f, 520.0f, 100.0f);
    // In screen pixels (scale 2): x 20..1060, y 40..240.
    ExpectRect(r.GetWorldRect(), 20.0f, 40.0f, 1040.0f, 200.0f);

    // Width and height setters keep the anchors.
    r.SetWidth(300.0f);
    // The setter solves for the size delta: the wanted width less the anchor span.
    EXPECT_NEAR(r.GetSizeDelta().x, 300.0f - 540.0f, 1e-3f);
    EXPECT_NEAR(r.GetWidth(), 300.0f, 1e-3f);
    r.SetHeight(50.0f);
    // Both anchors have y 0, so the vertical span is 0 and the size delta is the height itself.
    EXPECT_NEAR(r.GetSizeDelta().y, 50.0f, 1e-3f);

    // A child follows its parent's size and pivot: top-right corner anchor.
    engine::GameObject& badge = ui_test::MakeBox("badge", bar, {-5.0f, -5.0f}, {10.0f, 10.0f});
    Rect(badge).SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    Rect(badge).SetPivot({1.0f, 1.0f});
    // Anchor and pivot are both the top-right corner, so the badge's right and top edges lie 5
    // units inside the bar's. The division by 2 below turns pixels back into canvas units.
    const engine::Rect world = Rect(badge).GetWorldRect();
    // Bar: width 300 centred (x 120..420 canvas units), top at 20 + 50 = 70.
    EXPECT_NEAR((world.x + world.width) / 2.0f, 420.0f - 5.0f, 1e-3f);
    EXPECT_NEAR((world.y + world.height) / 2.0f, 70.0f - 5.0f, 1e-3f);

    // Moving the transform itself changes the anchored position to match.
    const engine::Vector3 local = r.GetLocalPosition();
    r.SetLocalPosition({local.x + 7.0f, local.y, local.z});
    EXPECT_NEAR(r.GetAnchoredPosition().x, 7.0f, 1e-3f);
    // A further frame must not put the transform back where its anchors had it.
    Frame();
    EXPECT_NEAR(r.GetLocalPosition().x, local.x + 7.0f, 1e-3f);
}

TEST_F(RectTransformTest, RotationAndScaleMoveTheWorldCorners) {
    // At the reference resolution one canvas unit is one pixel, so the canvas centre is at x 270.
    engine::Screen::SetSize(540, 960);
    engine::GameObject& canvas = ui_test::MakeCanvas();
    Frame();
    engine::GameObject& arrow = ui_test::MakeBox("arrow", canvas, {0.0f, 0.0f}, {20.0f, 100.0f});
    Rect(arrow).SetPivot({0.5f, 0.0f});
    Rect(arrow).SetLocalEulerAngles({0.0f, 0.0f, 90.0f});  // counter-clockwise: points left
    // The world rectangle bounds the turned corners: the 100 long side now runs left from the
    // pivot, x 270 to 170, and width and height change places.
    const engine::Rect world = Rect(arrow).GetWorldRect();
    EXPECT_NEAR(world.x, 270.0f - 100.0f, 1e-2f);
    EXPECT_NEAR(world.width, 100.0f, 1e-2f);
    EXPECT_NEAR(world.height, 20.0f, 1e-2f);
}

}  // namespace
