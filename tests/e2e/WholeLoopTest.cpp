#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "e2e/RunGame.h"

namespace {

nlohmann::json Loop(const std::string& mode, const std::string& dataDir) {
    const auto run = e2e::RunGame(
        {"--headless", "--frames", "120000", "--state-json", "--data-dir", dataDir, mode});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return nlohmann::json::parse(run.out, nullptr, false);
}

// From launch: the title's start button, five stages cleared with the result's ad declined, and
// the title back on stage 1, where the bot stops.
TEST(WholeLoopTest, TheBotPlaysEveryStageFromTheTitleAndComesBackToStageOne) {
    const std::string data = e2e::FreshDataDir();
    const auto state = Loop("--autoplay", data);
    ASSERT_FALSE(state.is_discarded());
    const auto& game = state["game"];
    EXPECT_EQ(game["autoplay"]["clears"], 5);
    EXPECT_EQ(game["stageId"], 1);
    EXPECT_EQ(game["points"], game["autoplay"]["runPoints"]);
    EXPECT_GT(game["points"].get<int>(), 0);
    EXPECT_EQ(game["ownedSkins"], nlohmann::json::array({1, 2}));
    EXPECT_EQ(game["selectedSkin"], 1);
    EXPECT_EQ(state["activeScene"]["buildIndex"], 3);
    EXPECT_EQ(state["log"]["errors"], 0);
    EXPECT_EQ(state["log"]["exceptions"], 0);
}

// The shopping bot buys the cheapest skin it can afford whenever there is one and wears it in the
// next run; a second loop on the same data goes on from the saved points, stage and skins.
TEST(WholeLoopTest, TheShoppingBotBuysTheCheapestAffordableSkinAndWearsIt) {
    const std::string data = e2e::FreshDataDir();
    const auto first = Loop("--autoplay=shop", data);
    ASSERT_FALSE(first.is_discarded());
    const auto second = Loop("--autoplay=shop", data);
    ASSERT_FALSE(second.is_discarded());
    const auto& before = first["game"];
    const auto& game = second["game"];
    const auto& bot = game["autoplay"];
    EXPECT_EQ(bot["clears"], 5);
    ASSERT_GT(bot["purchases"].get<int>() + before["autoplay"]["purchases"].get<int>(), 0)
        << first.dump() << second.dump();
    EXPECT_EQ(game["points"].get<int>(), before["points"].get<int>() + bot["runPoints"].get<int>() -
                                             bot["spentPoints"].get<int>());
    // Skins are bought cheapest first: 3 (50), then 4 (80), ...
    const auto owned = game["ownedSkins"].get<std::vector<int>>();
    ASSERT_GT(owned.size(), 2u);
    for (std::size_t i = 0; i < owned.size(); ++i) {
        EXPECT_EQ(owned[i], static_cast<int>(i + 1));
    }
    EXPECT_EQ(game["selectedSkin"], owned.back());
    EXPECT_EQ(bot["lastSkin"], game["selectedSkin"]) << "the next run wears the bought skin";
    EXPECT_EQ(second["log"]["errors"], 0);
}

}  // namespace
