/*
 * Builds an icon with a label beside it under a canvas and checks that the row always has the size
 * of its contents. The fixture lets IconText::SetUp create the whole row; the tests then change
 * the text, the sprite or the icon size and call ExpectRowFits straight away. No frame is run in
 * between, so the layout has to be up to date when each setter returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/IconText.h"
#include "support/EngineFixture.h"

namespace {

using game::IconText;

// The cast is unchecked: the component's object must have been created with a RectTransform.
engine::RectTransform& RectOf(const engine::Component& c) {
    return static_cast<engine::RectTransform&>(c.GetTransform());
}

class IconTextTest : public testing_support::EngineTest {
protected:
    IconTextTest() {
        engine::Screen::SetSize(540, 960);
        auto& canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::CanvasScaler>();
        auto& row =
            engine::GameObject::Create<engine::RectTransform>("Row", &canvas.GetTransform());
        icon = &IconText::SetUp(static_cast<engine::RectTransform&>(row.GetTransform()));
    }

    // The row holds the icon, the spacing and the label, and is as tall as the taller of them.
    void ExpectRowFits(const char* what) {
        // The expected sizes come from the label's own preferred size, so the check holds for
        // whatever widths the font gives. The 5 is the group's spacing.
        SCOPED_TRACE(what);
        const engine::RectTransform& image = RectOf(*icon->GetImage());
        const engine::Text& text = *icon->GetText();
        EXPECT_FLOAT_EQ(RectOf(text).GetWidth(), text.GetPreferredWidth());
        EXPECT_FLOAT_EQ(RectOf(*icon).GetWidth(),
                        image.GetWidth() + 5.0f + text.GetPreferredWidth());
        EXPECT_FLOAT_EQ(RectOf(*icon).GetHeight(),
                        std::max(image.GetHeight(), text.GetPreferredHeight()));
    }

    IconText* icon = nullptr;
};

TEST_F(IconTextTest, TheSetUpBuildsACentredRowOfAnIconAndAFittedLabel) {
    engine::GameObject& row = icon->GetGameObject();
    const auto* group = row.GetComponent<engine::HorizontalLayoutGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetChildAlignment(), engine::TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(group->GetSpacing(), 5.0f);
    ASSERT_NE(row.GetComponent<engine::ContentSizeFitter>(), nullptr);

    ASSERT_NE(icon->GetImage(), nullptr);
    ASSERT_NE(icon->GetText(), nullptr);
    EXPECT_EQ(icon->GetImage()->GetGameObject().GetName(), "IconImage");
    EXPECT_FLOAT_EQ(RectOf(*icon->GetImage()).GetWidth(), 50.0f);
    EXPECT_FLOAT_EQ(RectOf(*icon->GetImage()).GetHeight(), 50.0f);
    EXPECT_EQ(icon->GetText()->GetText(), "9999");
    EXPECT_EQ(RectOf(*icon->GetText()).GetPivot().x, 1.0f);
    // A label that measured zero would make the fit check below pass without saying anything about
    // the text.
    ASSERT_GT(icon->GetText()->GetPreferredWidth(), 0.0f);
    ExpectRowFits("as set up");
}

TEST_F(IconTextTest, TheRowResizesAtOnceForEveryTextAndIconSize) {
    const std::string longText(60, 'W');
    // This goes straight to the label and not through the row; the SetText that follows comes
    // before any measuring.
    icon->GetText()->SetFontSize(30);

    icon->SetText("");
    EXPECT_FLOAT_EQ(RectOf(*icon).GetWidth(), 55.0f) << "an empty label keeps the spacing";
    ExpectRowFits("empty text");

    // 540 is the screen width set by the fixture, so passing it shows that the row is not held to
    // its parent.
    icon->SetText(longText);
    EXPECT_GT(RectOf(*icon).GetWidth(), 540.0f) << "a long label is not wrapped or cut";
    ExpectRowFits("long text");

    auto texture = std::make_shared<engine::Texture>(64, 80);
    icon->SetSprite(std::make_shared<engine::Sprite>(texture, engine::PixelRect{0, 0, 64, 80}));
    // The icon takes the sprite's pixel size, 64 x 80, in place of the 50 x 50 it was set up with.
    icon->SetNativeSize();
    EXPECT_FLOAT_EQ(RectOf(*icon->GetImage()).GetWidth(), 64.0f);
    EXPECT_FLOAT_EQ(RectOf(*icon).GetHeight(),
                    std::max(80.0f, icon->GetText()->GetPreferredHeight()));
    ExpectRowFits("native-size icon");

    // The row has to shrink again as well as grow.
    icon->SetText("12");
    ExpectRowFits("short text after a long one");
    EXPECT_TRUE(Logs().empty());
}

}  // namespace
