#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "e2e/RunGame.h"

namespace {

// The back key and a click on the quit dialog, through the real input path (a replayed record).
TEST(QuitDialogTest, BackKeyThenYesQuitsAndNoGoesOn) {
    struct Case {
        const char* name;
        float clickX;  // the Yes and No buttons of the dialog (at y 420), in screen pixels
        int expectedFrames;
    };
    for (const Case& c : {Case{"yes", 170, 101}, Case{"no", 370, 300}}) {
        SCOPED_TRACE(c.name);
        const std::string dir = e2e::FreshDataDir();
        const std::string record = dir + "/input.txt";
        std::ofstream(record) << "# slingclimb input 1\n80 key-down Escape\n81 key-up Escape\n"
                              << "100 down " << c.clickX << " 420\n101 up " << c.clickX << " 420\n";
        const auto run = e2e::RunGame({"--headless", "--frames", "300", "--state-json", "--replay",
                                       record, "--data-dir", dir});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto state = nlohmann::json::parse(run.out);
        EXPECT_EQ(state["frames"], c.expectedFrames);
        EXPECT_EQ(state["log"]["errors"], 0) << run.err;
        const auto saved = e2e::RunGame({"save", "export", "--data-dir", dir});
        EXPECT_NE(saved.out.find("quit_date_time"), std::string::npos) << "the quit was stamped";
    }
}

}  // namespace
