#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "e2e/RunGame.h"
#include "support/XvfbServer.h"

namespace {

nlohmann::json Play(const std::vector<std::string>& extra, const std::string& dataDir) {
    std::vector<std::string> args{"--headless", "--scene",      "4",          "--frames",
                                  "20000",      "--state-json", "--data-dir", dataDir};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto run = e2e::RunGame(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return nlohmann::json::parse(run.out, nullptr, false);
}

// The bot climbs the saved stage through the touch input and the run ends as a player's would:
// the result dialog banks the points, the stage moves on, and the title is back.
TEST(ClimbTest, TheBotClearsTheSavedStage) {
    const std::string data = e2e::FreshDataDir();
    const auto state = Play({"--autoplay"}, data);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["game"]["autoplay"]["clears"], 1);
    EXPECT_EQ(state["game"]["autoplay"]["misses"], 0);
    EXPECT_GT(state["game"]["points"].get<int>(), 0);
    EXPECT_EQ(state["game"]["stageId"], 2);
    EXPECT_EQ(state["activeScene"]["buildIndex"], 3);
    EXPECT_EQ(state["log"]["exceptions"], 0);
    EXPECT_LT(state["frames"].get<int>(), 20000) << "the bot quits once the title is back";
}

// The continue is bought with a rewarded ad of the local network, watched to its end; the
// result's ad is declined, so an interstitial shows and the points are banked once.
TEST(ClimbTest, AMissIsContinuedAndTheStageStillCleared) {
    const auto state = Play({"--autoplay=miss"}, e2e::FreshDataDir());
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["game"]["autoplay"]["misses"], 1);
    EXPECT_EQ(state["game"]["autoplay"]["clears"], 1);
    EXPECT_EQ(state["game"]["stageId"], 2);
    EXPECT_GT(state["game"]["points"].get<int>(), 0);
    EXPECT_EQ(state["game"]["ads"]["rewardedShown"], 1);
    EXPECT_EQ(state["game"]["ads"]["rewardsPaid"], 1);
    EXPECT_EQ(state["game"]["ads"]["interstitialsShown"], 1);
    EXPECT_EQ(state["game"]["ads"]["bannerShown"], true);
    EXPECT_EQ(state["activeScene"]["buildIndex"], 3);
    EXPECT_EQ(state["log"]["errors"], 0);
}

// Declining the continue shows an interstitial of the local network and ends the run in a game
// over: the title is back, the stage is the same and nothing is banked.
TEST(ClimbTest, ADeclinedContinueEndsTheRunWithNothingBanked) {
    const auto state = Play({"--autoplay=decline"}, e2e::FreshDataDir());
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["game"]["autoplay"]["misses"], 1);
    EXPECT_EQ(state["game"]["autoplay"]["clears"], 0);
    EXPECT_GT(state["game"]["autoplay"]["lostPoints"].get<int>(), 0) << "points were at stake";
    EXPECT_EQ(state["game"]["points"], 0);
    EXPECT_EQ(state["game"]["stageId"], 1);
    EXPECT_EQ(state["game"]["ads"]["rewardedShown"], 0);
    EXPECT_EQ(state["game"]["ads"]["interstitialsShown"], 1);
    EXPECT_EQ(state["activeScene"]["buildIndex"], 3);
    EXPECT_EQ(state["log"]["errors"], 0);
    EXPECT_LT(state["frames"].get<int>(), 20000) << "the bot quits once the title is back";
}

// A recorded climb replayed without the bot ends in the same state.
TEST(ClimbTest, ARecordedClimbReplaysToTheSameEnd) {
    const std::filesystem::path record = std::filesystem::temp_directory_path() /
                                         ("slingclimb-climb-" + std::to_string(getpid()) + ".rec");
    const auto played = Play({"--autoplay", "--record", record.string()}, e2e::FreshDataDir());
    const int frames = played["frames"].get<int>();
    const auto run = e2e::RunGame({"--headless", "--scene", "4", "--frames", std::to_string(frames),
                                   "--state-json", "--data-dir", e2e::FreshDataDir(), "--replay",
                                   record.string()});
    std::filesystem::remove(record);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto replayed = nlohmann::json::parse(run.out);
    EXPECT_EQ(replayed["game"]["points"], played["game"]["points"]);
    EXPECT_EQ(replayed["game"]["stageId"], played["game"]["stageId"]);
}

// In a window every frame takes its own real time: the record keeps those times and the replay,
// windowed too, takes the same steps and ends in the same state.
TEST(ClimbTest, AClimbRecordedInAWindowReplaysInAWindowToTheSameEnd) {
    if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const testing_support::XvfbServer display(720, 1280);
    ASSERT_TRUE(display.IsRunning()) << "Xvfb did not start";
    const std::vector<std::string> windowed{"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    const std::filesystem::path record =
        std::filesystem::temp_directory_path() /
        ("slingclimb-window-climb-" + std::to_string(getpid()) + ".rec");
    const auto play =
        e2e::RunGame({"--scene", "4", "--frames", "20000", "--state-json", "--data-dir",
                      e2e::FreshDataDir(), "--autoplay", "--record", record.string()},
                     windowed);
    ASSERT_EQ(play.exitCode, 0) << play.err;
    const auto played = nlohmann::json::parse(play.out);
    EXPECT_EQ(played["game"]["autoplay"]["clears"], 1);
    const auto replay = e2e::RunGame(
        {"--scene", "4", "--frames", std::to_string(played["frames"].get<int>()), "--state-json",
         "--data-dir", e2e::FreshDataDir(), "--replay", record.string()},
        windowed);
    std::filesystem::remove(record);
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    const auto replayed = nlohmann::json::parse(replay.out);
    EXPECT_EQ(replayed["game"]["points"], played["game"]["points"]);
    EXPECT_EQ(replayed["game"]["stageId"], played["game"]["stageId"]);
    EXPECT_EQ(replayed["activeScene"], played["activeScene"]);
}

// The level designers' check: every packaged stage can be cleared with the game's own physics
// (on the quick grid, one stage per test so that they run side by side).
class StageCheckTest : public testing::TestWithParam<int> {};

TEST_P(StageCheckTest, TheStageIsClearable) {
    char name[32];
    std::snprintf(name, sizeof name, "Stage_%03d", GetParam());
    const std::string file = std::string(SLINGCLIMB_SOURCE_ASSETS_DIR) + "/Stage/" + name + ".json";
    const auto run = e2e::RunGame({"check-stages", "--quick", file});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(std::string(name) + " ("), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("difficulty: "), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Stages, StageCheckTest, testing::Range(1, 6));

TEST(ClimbTest, AStageThatCannotBeLeftIsNamed) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("slingclimb-stuck-" + std::to_string(getpid()) + ".json");
    // The goal sits far above anything a jump can reach.
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fputs(R"({"theme": "rock", "height": 30, "start": {"x": 0, "y": 0.95},
        "solids": [{"x": 0, "y": 0.1, "w": 6.4, "h": 1}],
        "points": [{"x": 0, "y": 25, "w": 1, "goal": true}]})",
               f);
    std::fclose(f);
    const auto run = e2e::RunGame({"check-stages", file.string()});
    std::filesystem::remove(file);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("NOT clearable: nothing leads on from the start"), std::string::npos)
        << run.out;
}

}  // namespace
