#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/RunGame.h"

namespace {

// Where the panel's buttons are in the 540 x 960 picture (y up): the switch in the top-left
// corner, the collider-outline switch and the log button on the panel, and the log window's close
// button at the bottom.
struct Tap {
    int frame;
    int x;
    int y;
};
constexpr Tap kSwitchButton{0, 40, 920};
constexpr Tap kOutlineButton{0, 270, 560};
constexpr Tap kLogButton{0, 378, 740};
constexpr Tap kLogCloseButton{0, 490, 60};

std::string Replay(const std::string& dataDir, const std::vector<Tap>& taps) {
    std::string events = "# slingclimb input 2\npicture 540 960\n";
    for (const Tap& tap : taps) {
        const std::string at = " " + std::to_string(tap.x) + " " + std::to_string(tap.y) + "\n";
        events += std::to_string(tap.frame) + " down" + at;
        events += std::to_string(tap.frame + 2) + " up" + at;
    }
    const std::string path = (std::filesystem::path(dataDir) / "taps.txt").string();
    std::ofstream(path) << events;
    return path;
}

Tap At(Tap button, int frame) {
    button.frame = frame;
    return button;
}

struct PanelCase {
    const char* name;
    int scene;  // --scene
    std::vector<Tap> taps;
    bool open;
    bool outlines;
    bool logShown = false;
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

class DebugPanelTest : public testing::TestWithParam<PanelCase> {};

// The developer panel is reached through its switch over the title and over a run: the outline
// switch turns the engine's collider outlines on and off, and while the panel is open its
// frame-timing view shows the engine's record of the last frames.
TEST_P(DebugPanelTest, OpensOverTheSceneSwitchesOutlinesAndShowsTheFrameTiming) {
    const PanelCase& c = GetParam();
    const std::string dataDir = e2e::FreshDataDir();
    const auto run = e2e::RunGame({"--headless", "--frames", "400", "--scene",
                                   std::to_string(c.scene), "--debug-panel", "--replay",
                                   Replay(dataDir, c.taps), "--state-json", "--data-dir", dataDir});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto state = nlohmann::json::parse(run.out);
    EXPECT_EQ(state["activeScene"]["buildIndex"], c.scene);
    const auto& panel = state["debugPanel"];
    ASSERT_TRUE(panel.is_object()) << run.out;
    EXPECT_EQ(panel["open"], c.open);
    EXPECT_EQ(panel["outlines"], c.outlines);
    EXPECT_EQ(panel["timingShown"], c.open);
    EXPECT_EQ(panel["logWindowShown"], c.logShown);
    if (c.open) {
        // The record fills up to its last 120 frames; the legend reads "frame 1.23, ...".
        EXPECT_EQ(panel["timedFrames"], 120);
        EXPECT_EQ(panel["timing"].get<std::string>().rfind("frame ", 0), 0u) << panel.dump();
    } else if (!c.outlines) {
        EXPECT_EQ(panel["timedFrames"], 0) << "nothing shows the timing: the engine drops it";
    }
    EXPECT_EQ(state["log"]["errors"], 0) << run.err;
    EXPECT_EQ(state["log"]["warnings"], 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, DebugPanelTest,
    testing::Values(
        PanelCase{
            "InGameOutlinesOn", 4, {At(kSwitchButton, 150), At(kOutlineButton, 170)}, true, true},
        PanelCase{
            "TitleOutlinesOn", 3, {At(kSwitchButton, 150), At(kOutlineButton, 170)}, true, true},
        PanelCase{"InGameOutlinesOffAgainAndClosed",
                  4,
                  {At(kSwitchButton, 150), At(kOutlineButton, 170), At(kOutlineButton, 190),
                   At(kSwitchButton, 210)},
                  false,
                  false},
        PanelCase{"InGameLogWindowOpen",
                  4,
                  {At(kSwitchButton, 150), At(kLogButton, 170)},
                  true,
                  false,
                  true},
        PanelCase{"InGameLogWindowCloses",
                  4,
                  {At(kSwitchButton, 150), At(kLogButton, 170), At(kLogCloseButton, 190)},
                  true,
                  false,
                  false},
        PanelCase{"InGameClosedWithOutlinesOn",
                  4,
                  {At(kSwitchButton, 150), At(kOutlineButton, 170), At(kSwitchButton, 190)},
                  false,
                  true}),
    [](const testing::TestParamInfo<PanelCase>& info) { return info.param.name; });

}  // namespace
