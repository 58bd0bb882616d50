#include <gtest/gtest.h>

#include "e2e/RunGame.h"

namespace {

TEST(CommandLineTest, ErrorsAndHelp) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* inOutput;
    };
    const std::vector<Case> cases = {
        {{"--help"}, 0, "Usage: slingclimb"},
        {{"--version"}, 0, "slingclimb "},
        {{"--frames"}, 2, "--frames needs a value"},
        {{"--frames", "ten"}, 2, "--frames needs a whole number"},
        {{"--bogus"}, 2, "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const auto run = e2e::RunGame(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE((run.out + run.err).find(c.inOutput), std::string::npos) << run.out << run.err;
    }
}

TEST(CommandLineTest, HeadlessFramesExit) {
    const auto run =
        e2e::RunGame({"--headless", "--frames", "10", "--data-dir", e2e::FreshDataDir()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(CommandLineTest, NoDisplayIsAClearErrorNotAnUnseenGame) {
    const auto run = e2e::RunGame({"--frames", "5", "--data-dir", e2e::FreshDataDir()},
                                  {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot open a window: no display was found"), std::string::npos)
        << run.err;
}

}  // namespace
