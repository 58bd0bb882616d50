/*
 * Shows numbers as a row of digit images and reads back which sprite each image carries. Make
 * builds a controller with its sprites and images, a test calls one of the setters, and ShownBy
 * turns the images into a list of ints that can be compared with the expected digits. Two ways of
 * addressing an image are covered: a list index from the left starting at 0, and a digit index
 * from the right starting at 1. Refused values must log exactly one message and leave the images
 * as they were.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/NumberSpriteController.h"
#include "support/EngineFixture.h"

namespace {

using game::NumberSpriteController;

// What one digit image shows: the index of its sprite, or -1 when it is hidden.
using Shown = std::vector<int>;

class NumberSpriteControllerTest : public testing_support::EngineTest {
protected:
    // `digits` images and `sprites` digit sprites (11 covers value 10).
    NumberSpriteController& Make(int digits, int sprites = 11) {
        auto& root = engine::GameObject::Create<engine::RectTransform>("Number");
        auto& number = root.AddComponent<NumberSpriteController>();
        for (int i = 0; i < sprites; ++i) {
            auto texture = std::make_shared<engine::Texture>(8, 12);
            // The position in this list is the digit that the sprite stands for, so the order of
            // pushing matters.
            number._numberSpriteList.push_back(std::make_shared<engine::Sprite>(
                texture, engine::PixelRect{0, 0, 8, 12}, engine::Vector2{0.5f, 0.5f}, 100.0f,
                "number_" + std::to_string(i)));
        }
        for (int i = 0; i < digits; ++i) {
            auto& digit = engine::GameObject::Create<engine::RectTransform>(
                "Digit" + std::to_string(i), &root.GetTransform());
            // Images go in from left to right, so the last one carries the units.
            number._numImageList.emplace_back(digit.AddComponent<engine::Image>());
        }
        return number;
    }

    static Shown ShownBy(const NumberSpriteController& number) {
        Shown shown;
        for (const auto& ref : number._numImageList) {
            const engine::Image& image = *ref;
            // Kept when the image is active but holds none of the listed sprites, which tells an
            // untouched digit from a hidden one (-1).
            int index = -2;  // no sprite set yet
            for (std::size_t s = 0; s < number._numberSpriteList.size(); ++s) {
                // Compares the sprite itself and not its name; Make creates a separate sprite for
                // each index, so one match at most is found.
                if (image.GetSprite() == number._numberSpriteList[s]) {
                    index = static_cast<int>(s);
                }
            }
            // Hiding wins: an inactive image counts as -1 whatever sprite it still holds.
            shown.push_back(image.GetGameObject().GetActiveSelf() ? index : -1);
        }
        return shown;
    }
};

TEST_F(NumberSpriteControllerTest, SetNumberListPadsAndHidesLeadingZerosOnly) {
    struct Case {
        int digits;
        int num;
        bool isShowZero;
        Shown shown;
    };
    // Only zeros before the first other digit are hidden, so 1002 keeps both of its inner ones. A
    // plain 0 consists of leading zeros alone and hides every image unless zeros are asked for.
    const Case cases[] = {
        {4, 42, false, {-1, -1, 4, 2}},
        {4, 42, true, {0, 0, 4, 2}},
        {4, 1002, false, {1, 0, 0, 2}},
        {4, 0, false, {-1, -1, -1, -1}},
        {4, 0, true, {0, 0, 0, 0}},
        {4, 9999, false, {9, 9, 9, 9}},
        {3, 100, false, {1, 0, 0}},
        {1, 7, false, {7}},
        {1, 0, false, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.digits) + " digits, " + std::to_string(c.num) +
                     (c.isShowZero ? " with zeros" : " without zeros"));
        NumberSpriteController& number = Make(c.digits);
        number.SetNumberList(c.num, c.isShowZero);
        EXPECT_EQ(ShownBy(number), c.shown);
        EXPECT_TRUE(Logs().empty());
    }
}

// Showing 7 switches three images off, so 3050 has to switch them on again as well as change their
// sprites.
TEST_F(NumberSpriteControllerTest, HiddenDigitsComeBackWhenALongerNumberIsShown) {
    NumberSpriteController& number = Make(4);
    number.SetNumberList(7, false);
    EXPECT_EQ(ShownBy(number), (Shown{-1, -1, -1, 7}));
    number.SetNumberList(3050, false);
    EXPECT_EQ(ShownBy(number), (Shown{3, 0, 5, 0}));
}

TEST_F(NumberSpriteControllerTest, ValuesAndIndicesOutOfRangeAreReportedAndChangeNothing) {
    struct Case {
        const char* what;
        // The lambdas in the table capture nothing, so they convert to plain function pointers.
        void (*call)(NumberSpriteController&);
        const char* message;
    };
    const Case cases[] = {
        {"more digits than images",
         [](NumberSpriteController& n) { n.SetNumberList(12345, false); },
         "12345 is invalid value"},
        {"a negative number", [](NumberSpriteController& n) { n.SetNumberList(-42, true); },
         "-42 is invalid value"},
        {"a digit of 11 or more", [](NumberSpriteController& n) { n.SetNumberInListIndex(12, 0); },
         "12 is invalid value"},
        {"a negative list index", [](NumberSpriteController& n) { n.SetNumberInListIndex(3, -1); },
         "-1 is invalid value"},
        {"a list index past the images",
         [](NumberSpriteController& n) { n.SetNumberInListIndex(3, 4); }, "4 is invalid value"},
        {"digit index 0", [](NumberSpriteController& n) { n.SetNumberInDigitIndex(7, 0); },
         "0 is invalid value"},
        {"a digit index past the images",
         [](NumberSpriteController& n) { n.SetNumberInDigitIndex(7, 6); }, "-2 is invalid value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearLogs();
        NumberSpriteController& number = Make(4);
        // Gives every image a known digit, so that any change made by the refused call would show.
        number.SetNumberList(1234, true);
        c.call(number);
        EXPECT_EQ(ShownBy(number), (Shown{1, 2, 3, 4}));
        EXPECT_EQ(CountLog(c.message), 1);
        EXPECT_EQ(Logs().size(), 1u);
    }
}

TEST_F(NumberSpriteControllerTest, SingleDigitsTakeTheirSpriteByAbsoluteValueUpToTen) {
    NumberSpriteController& number = Make(4);
    number.SetNumberInListIndex(10, 0);
    // A negative value is accepted here without a log, whereas SetNumberList refuses one.
    number.SetNumberInListIndex(-3, 1);
    number.SetNumberInDigitIndex(7, 1);
    // Digit index 3 is list index 4 - 3 = 1, so this hides the image set just above. Image 2 is
    // not touched and reads -2, and digit index 1 put the 7 in image 3.
    number.SetNumberInDigitIndex(0, 3, false);
    EXPECT_EQ(ShownBy(number), (Shown{10, -1, -2, 7}));
    EXPECT_TRUE(Logs().empty());
}

TEST_F(NumberSpriteControllerTest, ValueTenWithoutAnEleventhSpriteIsReported) {
    // Ten sprites cover indices 0 to 9 only, so the value 10 has nothing to show.
    NumberSpriteController& number = Make(2, 10);
    number.SetNumberInListIndex(10, 0);
    EXPECT_EQ(CountLog("10 is invalid value"), 1);
    EXPECT_EQ(ShownBy(number), (Shown{-2, -2}));
}

}  // namespace
