#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "e2e/RunGame.h"

namespace {

TEST(StartupTest, BootChainReachesTheTitleScene) {
    const auto run = e2e::RunGame(
        {"--headless", "--frames", "600", "--state-json", "--data-dir", e2e::FreshDataDir()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto state = nlohmann::json::parse(run.out);
    EXPECT_EQ(state["frames"], 600);
    EXPECT_EQ(state["activeScene"]["buildIndex"], 3);
    EXPECT_EQ(state["activeScene"]["name"], "TitleScene");
    EXPECT_EQ(state["log"]["exceptions"], 0) << run.err;
    EXPECT_EQ(state["log"]["errors"], 0) << run.err;
}

}  // namespace
