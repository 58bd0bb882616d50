#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "support/EngineFixture.h"

namespace {

// The pictures the game reaches by name, as the scenes and components spell them.
constexpr int kSkinCount = 8;
constexpr int kFramesPerAnimation = 4;  // the character clips set frame indices 0..3
const char* const kAnimations[] = {"idle", "jump", "hang", "land", "fall"};
const char* const kThemes[] = {"Rock", "Brick", "Ice"};
const char* const kThemePictures[] = {"wall_tile", "ledge",      "hold",           "goal",
                                      "safe_zone", "background", "background_tile"};
const char* const kEffects[] = {"landing_dust", "just_star", "catch_sparkle", "miss_puff"};
const char* const kButtons[] = {"primary", "secondary", "start", "close", "back", "round"};
const char* const kIcons[] = {"coin",    "play",  "shop", "sound_on", "sound_off",
                              "privacy", "terms", "ad",   "settings", "lock",
                              "star",    "skin",  "check"};
const char* const kUiPictures[] = {
    "UI/Gauge/gauge_segment",     "UI/Gauge/gauge_frame",   "UI/Dialog/panel",
    "UI/Dialog/panel_large",      "UI/Dialog/title_bar",    "UI/Dialog/filter",
    "UI/Fade/fade_cover",         "UI/Loading/bar_frame",   "UI/Loading/bar_fill",
    "UI/Loading/background",      "UI/Aim/arrow_body",      "UI/Aim/arrow_head",
    "UI/Tutorial/hand",           "UI/Banner/clear_banner", "UI/Popup/point_popup",
    "UI/Ad/banner_frame",         "UI/Skin/price_tag",      "UI/Skin/skin_card",
    "UI/Skin/skin_card_selected", "UI/Title/logo",
};

std::string TwoDigits(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}

std::string CharacterFolder(int skin) {
    return "Character/Character_" + TwoDigits(skin) + "/";
}

std::string CharacterSheet(int skin, const std::string& animation) {
    return CharacterFolder(skin) + "chara_" + TwoDigits(skin) + "_" + animation + "_01";
}

class ArtResourcesTest : public testing_support::EngineTest {
protected:
    ArtResourcesTest() { engine::RegisterSpriteLoaders(); }
};

// Every single picture the game names loads as a sprite.
TEST_F(ArtResourcesTest, EveryNamedPictureLoads) {
    std::vector<std::string> paths(std::begin(kUiPictures), std::end(kUiPictures));
    for (int d = 0; d <= 9; ++d) {
        paths.push_back("UI/Number/number_" + std::to_string(d));
    }
    for (const char* b : kButtons) {
        paths.push_back(std::string("UI/Button/button_") + b);
        paths.push_back(std::string("UI/Button/button_") + b + "_pressed");
    }
    for (const char* i : kIcons) {
        paths.push_back(std::string("UI/Icon/icon_") + i);
    }
    for (const char* theme : kThemes) {
        for (const char* picture : kThemePictures) {
            paths.push_back(std::string("Stage/Theme/") + theme + "/" + picture);
        }
    }
    for (int skin = 1; skin <= kSkinCount; ++skin) {
        for (int n = 1; n <= 2; ++n) {
            paths.push_back(CharacterFolder(skin) + "cutin_" + TwoDigits(skin) + "_" +
                            TwoDigits(n));
        }
    }
    for (const std::string& path : paths) {
        auto sprite = engine::Resources::Load<engine::Sprite>(path);
        ASSERT_NE(sprite, nullptr) << path;
        EXPECT_GT(sprite->GetRect().width, 0) << path;
    }
    EXPECT_TRUE(Logs().empty()) << Logs().front().text;
}

// The digit display swaps sprites in place: every digit has the same size.
TEST_F(ArtResourcesTest, DigitsShareOneSize) {
    auto zero = engine::Resources::Load<engine::Sprite>("UI/Number/number_0");
    ASSERT_NE(zero, nullptr);
    for (int d = 1; d <= 9; ++d) {
        auto digit =
            engine::Resources::Load<engine::Sprite>("UI/Number/number_" + std::to_string(d));
        ASSERT_NE(digit, nullptr) << d;
        EXPECT_EQ(digit->GetRect().width, zero->GetRect().width) << d;
        EXPECT_EQ(digit->GetRect().height, zero->GetRect().height) << d;
    }
}

// Each skin has every animation with every frame index the clips use, all frames one size at
// the world scale, so that swapping skins or animations never moves the character. The skin
// view asks for "Idle": names match without regard to case.
TEST_F(ArtResourcesTest, EverySkinHasEveryAnimationFrame) {
    for (int skin = 1; skin <= kSkinCount; ++skin) {
        for (const char* animation : kAnimations) {
            const std::string path = CharacterSheet(skin, animation);
            auto frames = engine::LoadSpriteFrames(path);
            ASSERT_EQ(frames.size(), static_cast<std::size_t>(kFramesPerAnimation)) << path;
            for (const auto& frame : frames) {
                EXPECT_EQ(frame->GetPixelsPerUnit(), 200.0f) << path;
                EXPECT_EQ(frame->GetRect().width, frames[0]->GetRect().width) << path;
                EXPECT_EQ(frame->GetRect().height, frames[0]->GetRect().height) << path;
                EXPECT_EQ(frame->GetPivot().x, 0.5f) << path;
            }
        }
        EXPECT_EQ(engine::LoadSpriteFrames(CharacterSheet(skin, "Idle")).size(),
                  static_cast<std::size_t>(kFramesPerAnimation));
    }
    EXPECT_TRUE(Logs().empty()) << Logs().front().text;
}

// World pictures count 200 px per unit, so that a scene builder places them in world units as
// they are; effects have several frames and the goal stands on its foot.
TEST_F(ArtResourcesTest, WorldPicturesAreAtTheWorldScale) {
    for (const char* effect : kEffects) {
        auto frames = engine::LoadSpriteFrames(std::string("Effect/") + effect);
        ASSERT_GE(frames.size(), 3u) << effect;
        EXPECT_EQ(frames[0]->GetPixelsPerUnit(), 200.0f) << effect;
    }
    for (const char* theme : kThemes) {
        for (const char* picture : kThemePictures) {
            const std::string path = std::string("Stage/Theme/") + theme + "/" + picture;
            auto sprite = engine::Resources::Load<engine::Sprite>(path);
            ASSERT_NE(sprite, nullptr) << path;
            EXPECT_EQ(sprite->GetPixelsPerUnit(), 200.0f) << path;
        }
        auto goal =
            engine::Resources::Load<engine::Sprite>(std::string("Stage/Theme/") + theme + "/goal");
        EXPECT_EQ(goal->GetPivot().y, 0.0f) << theme;
    }
}

// Nothing among the packaged pictures is broken: each PNG decodes and its frame list, when it
// has one, fits the picture.
TEST_F(ArtResourcesTest, EveryPackagedPictureDecodes) {
    const std::filesystem::path root = engine::Resources::Root();
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        ++pictures;
        std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
        relative.resize(relative.size() - 4);
        EXPECT_FALSE(engine::LoadSpriteFrames(relative).empty()) << relative;
    }
    EXPECT_GT(pictures, 0);
    EXPECT_TRUE(Logs().empty()) << Logs().front().text;
}

}  // namespace
