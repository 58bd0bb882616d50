/*
 * Checks how a picture with an optional JSON frame list becomes sprites. The fixture writes three
 * sheets into a temporary folder, makes that folder the resource root and registers the sprite
 * loaders; each test then loads by resource path and inspects the frames or the captured logs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

namespace {

class SpriteSheetTest : public testing_support::EngineTest {
protected:
    SpriteSheetTest() {
        const auto dir = _root / "Character" / "Character_03";
        std::filesystem::create_directories(dir);
        engine::Texture picture(128, 64);
        picture.SavePng(dir / "chara_03_idle_01.png");
        std::ofstream(dir / "chara_03_idle_01.json") << R"({"pixelsPerUnit": 100, "frames": [
            {"name": "idle_0", "rect": [0, 0, 64, 64], "pivot": [0.5, 0]},
            {"name": "idle_1", "rect": [64, 0, 64, 64], "pivot": [0.5, 0]}]})";
        picture.SavePng(dir /
                        "chara_03_jump_01.png");  // no frame list: one frame, the whole picture
        // Frame 0 spans x from 100 to 164 in a picture 128 wide, so this list must be rejected.
        picture.SavePng(dir / "chara_03_fall_01.png");
        std::ofstream(dir / "chara_03_fall_01.json")
            << R"({"frames": [{"rect": [100, 0, 64, 64]}]})";
        engine::Resources::SetRoot(_root);
        engine::RegisterSpriteLoaders();
    }
    testing_support::TempDirectory _temp;  // tests run in parallel: each has its own folder
    // Bound to a path owned by `_temp`, so `_temp` has to stay declared first.
    const std::filesystem::path& _root = _temp.Path();
};

TEST_F(SpriteSheetTest, FramesComeInSheetOrderWithRectPivotAndScale) {
    // The case differs from the names on disk on purpose: lookup must still find the sheet.
    const auto frames = engine::LoadSpriteFrames("character/Character_03/CHARA_03_Idle_01");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->GetName(), "idle_0");
    EXPECT_EQ(frames[1]->GetName(), "idle_1");
    EXPECT_EQ(frames[1]->GetRect().x, 64);
    EXPECT_EQ(frames[0]->GetPivot(), engine::Vector2(0.5f, 0.0f));
    // 64 pixels at 100 pixels per unit make 0.64 units.
    EXPECT_EQ(frames[0]->GetWorldSize(), engine::Vector2(0.64f, 0.64f));
    EXPECT_EQ(frames[0]->GetTexture(), frames[1]->GetTexture());  // one picture for the sheet

    const auto jump = engine::LoadSpriteFrames("Character/Character_03/chara_03_jump_01");
    ASSERT_EQ(jump.size(), 1u);
    EXPECT_EQ(jump[0]->GetRect().width, 128);
    // Compares pointers: loading a single sprite must yield the very object already handed out as
    // the first frame.
    EXPECT_EQ(engine::Resources::Load<engine::Sprite>("Character/Character_03/chara_03_idle_01"),
              frames[0]);
}

TEST_F(SpriteSheetTest, MissingSheetIsEmptyAndABadFrameListIsReported) {
    // A missing sheet gives an empty result without logging, unlike the bad list below, which
    // gives an empty result and a message.
    EXPECT_TRUE(engine::LoadSpriteFrames("Character/Character_12/chara_12_jump_01").empty());
    EXPECT_TRUE(Logs().empty());
    EXPECT_TRUE(engine::LoadSpriteFrames("Character/Character_03/chara_03_fall_01").empty());
    ASSERT_FALSE(Logs().empty());
    EXPECT_NE(Logs()[0].text.find("chara_03_fall_01.json: frames[0].rect lies outside the picture"),
              std::string::npos);
}

}  // namespace
