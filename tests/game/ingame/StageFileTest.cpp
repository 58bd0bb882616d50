/*
 * Checks that stage files are parsed with their defaults, that broken ones are refused with a
 * precise message, and that resource paths are built and looked up correctly. Parsing works on
 * text alone and reports through an error string, so those tests need no files. The loading tests
 * go through the game's own resources and therefore also check that the stages and sprite sheets
 * are there. A failed load gives null or an empty list.
 */
#include <gtest/gtest.h>

#include "game/ingame/InGameManager.h"
#include "game/ingame/StageData.h"
#include "game/ingame/StageTemplate.h"
#include "game/title/CharacterSpriteLoader.h"
#include "support/EngineFixture.h"

namespace {

class StageFileTest : public testing_support::EngineTest {};

// Holds little beyond what a stage needs: a width, the start's facing and the second point's side
// are left out on purpose, so that defaults have to fill them.
constexpr const char* kMinimal =
    R"({"theme": "ice", "height": 9.6, "start": {"x": 0, "y": 1},
        "points": [{"x": -1, "y": 3, "side": "left"}, {"x": 1, "y": 6, "goal": true}]})";

TEST_F(StageFileTest, AStageFileReadsWithItsDefaults) {
    std::string error;
    const auto stage = game::ParseStageData(kMinimal, error);
    // Stops the test with the parser's message, since the lines below read through the result.
    ASSERT_TRUE(stage) << error;
    EXPECT_EQ(stage->theme, "ice");
    // The count is asserted before the points are indexed.
    ASSERT_EQ(stage->points.size(), 2u);
    EXPECT_TRUE(stage->points[0].left);
    // No width is given in the text, so 1 is the default.
    EXPECT_FLOAT_EQ(stage->points[0].w, 1.0f);
    EXPECT_TRUE(stage->points[1].goal);
    EXPECT_FALSE(stage->startFacingRight);
}

// Each broken file names the field (and the item) that is wrong.
TEST_F(StageFileTest, MalformedFilesNameTheProblem) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text is refused with one message, for the first problem met. The file with the theme
    // lava also lacks a start and points, yet just the theme is reported. Item numbers count from
    // 0, so points[1].y is the second point's height; that file has no goal either, but the bad
    // item is reported first.
    for (const Case c : {
             Case{"", "file: not valid JSON"},
             Case{"[1, 2]", "file: must hold one JSON object"},
             Case{R"({"theme": "lava"})", "theme: must be \"rock\", \"brick\" or \"ice\""},
             Case{R"({"theme": "rock", "height": 9.6})", "start: missing"},
             Case{R"({"theme": "rock", "height": 9.6, "start": {"x": 0, "y": 1}, "points": []})",
                  "points: must be a list of 1 to 2000 stage points"},
             Case{R"({"theme": "rock", "height": 9.6, "start": {"x": 0, "y": 1},
                      "points": [{"x": 0, "y": 1}, {"x": 0, "y": "high"}]})",
                  "points[1].y: must be a number"},
             Case{R"({"theme": "rock", "height": 9.6, "start": {"x": 0, "y": 1},
                      "points": [{"x": 0, "y": 1, "w": -2, "goal": true}]})",
                  "points[0].w: out of range"},
             Case{R"({"theme": "rock", "height": 9.6, "start": {"x": 0, "y": 1},
                      "solids": [{"x": 0, "y": 1, "w": 1, "h": 1}, {"x": 0, "y": 1, "w": 1}],
                      "points": [{"x": 0, "y": 1, "goal": true}]})",
                  "solids[1].h: missing"},
             Case{R"({"theme": "rock", "height": 9.6, "start": {"x": 0, "y": 1},
                      "points": [{"x": 0, "y": 1, "side": "up"}]})",
                  "points[0].side: must be \"left\" or \"right\""},
             Case{R"({"theme": "rock", "height": 9.6, "start": {"x": 0, "y": 1},
                      "points": [{"x": 0, "y": 1}]})",
                  "points: no point is the goal"},
         }) {
        std::string error;
        EXPECT_FALSE(game::ParseStageData(c.text, error));
        // The whole message is compared, so a change of wording in the parser has to be made here
        // too.
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST_F(StageFileTest, AMissingStageIsLoggedWithItsPath) {
    EXPECT_EQ(game::LoadStageTemplate("Stage/Stage_099"), nullptr);
    EXPECT_TRUE(HasLog("Stage/Stage_099: the stage file is missing"));
    // Loads each stage from 1 up to and including the highest id, so raising MaxStageId without
    // adding the stage file fails here.
    for (int id = 1; id <= game::InGameManager::MaxStageId; ++id) {
        EXPECT_NE(game::LoadStageTemplate(game::InGameManager::StageTemplatePath(id)), nullptr)
            << id;
    }
    // The id is padded with zeros to three digits.
    EXPECT_EQ(game::InGameManager::StageTemplatePath(5), "Stage/Stage_005");
}

TEST_F(StageFileTest, SkinSheetPaths) {
    struct Case {
        int skin;
        const char* animation;
        const char* path;
    };
    // Skin ids are padded to two digits, so 3 becomes 03, while 100 keeps its three. The last
    // argument, 1, becomes the 01 at the end of the path.
    for (const Case c : {Case{12, "jump", "Character/Character_12/chara_12_jump_01"},
                         Case{3, "idle", "Character/Character_03/chara_03_idle_01"},
                         Case{100, "fall", "Character/Character_100/chara_100_fall_01"}}) {
        EXPECT_EQ(game::CharacterSpriteLoader::SpriteListPath(c.skin, c.animation, 1), c.path);
    }
    EXPECT_EQ(game::CharacterSpriteLoader::LoadSpriteList(1, "Idle", 1).size(), 4u)
        << "names match without regard to case";
    // A sheet that can't be found gives an empty list, not an exception.
    EXPECT_TRUE(game::CharacterSpriteLoader::LoadSpriteList(12, "idle", 1).empty());
}

}  // namespace
