/*
 * Builds small trees of boxes under a HorizontalLayoutGroup, forces a rebuild and compares the
 * resulting rectangles with sums worked out by hand. The rebuild must settle sizes and positions
 * within the call, so the tests read the rectangles straight afterwards without running a frame.
 * Positions are taken as world rectangles and compared with the row or a sibling, which keeps the
 * row's own place on the screen out of the results.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRasterizer.h"
#include "support/EngineFixture.h"

namespace {

using engine::ContentSizeFitter;
using engine::HorizontalLayoutGroup;
using ui_test::Rect;

class LayoutTest : public testing_support::EngineTest {
protected:
    // GoogleTest constructs the fixture anew for each test, so the screen has its size before the
    // test body makes a canvas.
    LayoutTest() { engine::Screen::SetSize(540, 960); }
};

// An icon row as the number displays build it: image + fitted label, a centred group with
// spacing 5, the row itself fitted to its preferred size.
TEST_F(LayoutTest, RowOfIconAndFittedLabelSizesItselfAtOnce) {
    engine::GameObject& canvas = ui_test::MakeCanvas();
    Frame();
    engine::GameObject& row = ui_test::MakeBox("row", canvas, {0.0f, 0.0f}, {10.0f, 10.0f});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    group.SetSpacing(5.0f);
    // The row's width depends on the label's fitted width, so one rebuild has to size the label
    // before the row.
    auto& rowFitter = row.AddComponent<ContentSizeFitter>();
    rowFitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    rowFitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);

    engine::GameObject& icon = ui_test::MakeBox("icon", row, {}, {40.0f, 40.0f});
    icon.AddComponent<engine::Image>();
    engine::GameObject& label = ui_test::MakeBox("label", row, {}, {10.0f, 10.0f});
    // With the pivot on its right edge, the label lands in the right place only if the group
    // allows for the pivot; the check of labelRect.x below would catch a miss.
    Rect(label).SetPivot({1.0f, 0.5f});
    auto& text = label.AddComponent<engine::Text>();
    text.SetText("9999");
    text.SetFontSize(30);
    auto& labelFitter = label.AddComponent<ContentSizeFitter>();
    labelFitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    labelFitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);

    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(row));
    // The expected sizes come from the text itself, so the test does not depend on the metrics of
    // a particular font.
    const float textW = text.GetPreferredWidth();
    const float textH = text.GetPreferredHeight();
    // Stops here if the text has no width, since the sums below could then agree without any text
    // having been measured.
    ASSERT_GT(textW, 0.0f);
    EXPECT_NEAR(Rect(label).GetWidth(), textW, 1e-3f);
    EXPECT_NEAR(Rect(row).GetWidth(), 40.0f + 5.0f + textW, 1e-3f);
    // Along the row widths add up, but across it the tallest child decides.
    EXPECT_NEAR(Rect(row).GetHeight(), std::max(40.0f, textH), 1e-3f);
    // Icon at the left edge, label after the spacing, both vertically centred in the row.
    const engine::Rect rowRect = Rect(row).GetWorldRect();
    const engine::Rect iconRect = Rect(icon).GetWorldRect();
    const engine::Rect labelRect = Rect(label).GetWorldRect();
    EXPECT_NEAR(iconRect.x, rowRect.x, 1e-3f);
    EXPECT_NEAR(labelRect.x, iconRect.x + 45.0f, 1e-3f);
    EXPECT_NEAR(iconRect.y + iconRect.height / 2, rowRect.y + rowRect.height / 2, 1e-3f);
    EXPECT_NEAR(labelRect.y + labelRect.height / 2, rowRect.y + rowRect.height / 2, 1e-3f);

    // A longer text resizes the row in the same call, without a frame.
    text.SetText("99999999");
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(row));
    EXPECT_NEAR(Rect(row).GetWidth(), 45.0f + text.GetPreferredWidth(), 1e-3f);
    // Rules out a stale text width, which would let the comparison above pass with the row
    // unchanged.
    EXPECT_GT(text.GetPreferredWidth(), textW * 1.5f);
}

TEST_F(LayoutTest, GroupAlignmentPaddingAndInactiveChildren) {
    engine::GameObject& canvas = ui_test::MakeCanvas();
    Frame();
    engine::GameObject& row = ui_test::MakeBox("row", canvas, {}, {200.0f, 50.0f});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    // The first two values are left and right. They differ, so mixing them up would shift the
    // right-aligned children by 10.
    group.SetPadding({10.0f, 20.0f, 5.0f, 5.0f});
    group.SetSpacing(10.0f);
    group.SetChildAlignment(engine::TextAnchor::LowerRight);
    engine::GameObject& a = ui_test::MakeBox("a", row, {}, {30.0f, 20.0f});
    engine::GameObject& hidden = ui_test::MakeBox("hidden", row, {}, {500.0f, 20.0f});
    // The inactive box sits between the other two. If it were counted, its 500 and one more
    // spacing would raise the preferred width from 110 to 620.
    hidden.SetActive(false);
    engine::GameObject& b = ui_test::MakeBox("b", row, {}, {40.0f, 10.0f});
    EXPECT_NEAR(group.GetPreferredWidth(), 10.0f + 30.0f + 10.0f + 40.0f + 20.0f, 1e-3f);
    EXPECT_NEAR(group.GetPreferredHeight(), 20.0f + 10.0f, 1e-3f);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(row));
    // Row of 80 right-aligned inside 200 - 20 right padding: a at 100..130, b at 140..180 (row
    // local, from its left edge); bottoms on the bottom padding.
    const engine::Rect rowRect = Rect(row).GetWorldRect();
    // 200 - 20 - 80 = 100 for the first box; its width of 30 and the spacing of 10 put the next at
    // 140.
    EXPECT_NEAR(Rect(a).GetWorldRect().x - rowRect.x, 100.0f, 1e-3f);
    EXPECT_NEAR(Rect(b).GetWorldRect().x - rowRect.x, 140.0f, 1e-3f);
    EXPECT_NEAR(Rect(a).GetWorldRect().y - rowRect.y, 5.0f, 1e-3f);
    EXPECT_NEAR(Rect(b).GetWorldRect().y - rowRect.y, 5.0f, 1e-3f);
}

}  // namespace
