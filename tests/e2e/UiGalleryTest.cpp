#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "e2e/RunGame.h"

namespace {

// The development gallery of the UI kit runs through every one of its sections (600 frames is
// several cycles of each) without a single message in the log.
TEST(UiGalleryTest, RunsHeadlessWithoutAWarning) {
    const auto run = e2e::RunGame({"--headless", "--frames", "600", "--scene", "10", "--state-json",
                                   "--data-dir", e2e::FreshDataDir()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto state = nlohmann::json::parse(run.out);
    EXPECT_EQ(state["activeScene"]["name"], "UiGalleryScene");
    EXPECT_EQ(state["log"]["exceptions"], 0) << run.err;
    EXPECT_EQ(state["log"]["errors"], 0) << run.err;
    EXPECT_EQ(state["log"]["warnings"], 0) << run.err;
}

}  // namespace
