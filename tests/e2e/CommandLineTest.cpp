/*
 * Runs the game as a separate process with good and bad command lines and judges it from outside:
 * by its exit code, its printed text and the files it leaves or spares. The codes expected here
 * are 0 for a run that did its work, 2 for a command line that is refused, and 1 for a valid one
 * whose window cannot be opened. Refused and windowless runs must also leave the disk as it was,
 * so the tests look for folders that should not exist and compare file contents.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/RunGame.h"

namespace {

// A file that is missing gives an empty text, so comparing with the expected content fails then
// too.
std::string Contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One table covers help, version and usage errors; each row gives the arguments, the exit code and
// a piece of text that must appear in either output stream.
TEST(CommandLineTest, ErrorsAndHelp) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string inOutput;
    };
    // The upper bound is the largest 32-bit signed int, so the row with 2147483648 tries the first
    // value past it.
    const std::string frames = "--frames needs a whole number from 1 to 2147483647";
    const std::string scenes = "is not a scene that can be started; valid: 3 (TitleScene)";
    const std::string empty = "needs a value, not an empty text";
    const std::vector<Case> cases = {
        {{"--help"}, 0, "Usage: slingclimb"},
        {{"--version"}, 0, "slingclimb "},
        {{"--frames"}, 2, "--frames needs a value"},
        {{"--frames", "ten"}, 2, frames},
        {{"--frames", "0"}, 2, frames},
        {{"--frames", "-1"}, 2, frames},
        {{"--frames", "2147483648"}, 2, frames},
        {{"--bogus"}, 2, "unknown option '--bogus'"},
        {{"--scene", "99"}, 2, scenes},
        {{"--scene", "-1"}, 2, scenes},
        {{"--scene", "0"}, 2, scenes},
        {{"--scene", "2"}, 2, scenes},
        {{"--screenshot", "shot.jpg"}, 2, "the name must end in .png"},
        {{"--screenshot", "/no/such/folder/shot.png"}, 2, "the folder '/no/such/folder' does not"},
        {{"--screenshot", "/proc/shot.png"}, 2, "cannot be written into the folder '/proc'"},
        {{"--screenshot", "/tmp"}, 2, "the name must end in .png"},
        {{"--data-dir", ""}, 2, "--data-dir " + empty},
        {{"--settings", ""}, 2, "--settings " + empty},
        {{"--screenshot", ""}, 2, "--screenshot " + empty},
        {{"--record", ""}, 2, "--record " + empty},
        {{"--replay", ""}, 2, "--replay " + empty},
        {{"--scene", ""}, 2, "--scene " + empty},
        {{"save", "import", "other.json", "--data-dir", ""}, 2, "--data-dir " + empty},
        {{"save", "import", ""}, 2, "'save' needs values, not an empty text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " '" + (c.args.size() > 1 ? c.args[1] : "") + "'");
        // A usage error makes nothing: no data folder either.
        const std::string dataDir = e2e::FreshDataDir() + "/not-made";
        std::vector<std::string> args = c.args;
        // The data folder goes in front, so that a row such as a lone --frames still ends the
        // command line and really lacks its value. The save rows keep their command word first and
        // are passed unchanged.
        if (c.args.front() != "save") {
            args.insert(args.begin(), {"--data-dir", dataDir});
        }
        const auto run = e2e::RunGame(args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE((run.out + run.err).find(c.inOutput), std::string::npos) << run.out << run.err;
        EXPECT_FALSE(std::filesystem::exists(dataDir));
    }
}

// Refusal has to come before any file is opened: each pair of options must end in exit code 2 with
// both files untouched.
TEST(CommandLineTest, AFileWrittenByTheRunMayNotBeOneItReads) {
    const std::string dir = e2e::FreshDataDir();
    const std::string record = dir + "/input.txt";
    const std::string content = "# slingclimb input 1\n10 key-down Escape\n";
    // The second and fourth rows spell one file in two ways, by leaving the folder and coming back
    // and through "/./", so comparing the option texts alone would not find the clash.
    const std::vector<std::vector<std::string>> cases = {
        {"--record", record, "--replay", record},
        {"--replay", record, "--record",
         dir + "/../" + std::filesystem::path(dir).filename().string() + "/input.txt"},
        {"--record", record, "--settings", record},
        {"--screenshot", dir + "/same.png", "--replay", dir + "/./same.png"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + args[2]);
        // Both files are written afresh for each row, so damage done in one cannot spread to the
        // next. The temporary streams close at the end of their statements, which puts the content
        // on disk before the game starts.
        std::ofstream(record) << content;
        std::ofstream(dir + "/same.png") << content;
        std::vector<std::string> all = {"--headless", "--frames", "5", "--data-dir", dir};
        all.insert(all.end(), args.begin(), args.end());
        const auto run = e2e::RunGame(all);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("name the same file"), std::string::npos) << run.err;
        // Opening for writing would normally cut the file to nothing, even if the run stopped
        // right after.
        EXPECT_EQ(Contents(record), content) << "the recording was not opened for writing";
        EXPECT_EQ(Contents(dir + "/same.png"), content);
    }
}

TEST(CommandLineTest, HeadlessFramesExit) {
    const auto run =
        e2e::RunGame({"--headless", "--frames", "10", "--data-dir", e2e::FreshDataDir()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(CommandLineTest, NoDisplayIsAClearErrorAndMakesNothing) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> set;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no display", {}, "cannot open a window: no display was found"},
        {"a display that does not answer",
         {{"DISPLAY", ":59123"}},
         "cannot open a window: the X display ':59123' does not answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string home = e2e::FreshDataDir();
        const std::string dataDir = home + "/data";
        e2e::RunOptions options;
        // Without these the desktop of the machine running the test cannot lend a window. The
        // second case gives DISPLAY again through set, so it counts on set being applied after
        // unset.
        options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"};
        options.set = c.set;
        // A config folder made by mistake would land under the test's own folder, where the check
        // below finds it.
        options.set.emplace_back("XDG_CONFIG_HOME", home + "/config");
        const auto run = e2e::RunGame({"--frames", "5", "--data-dir", dataDir}, options);
        // Not 2: the command line is valid, and it is the run that fails.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("XDG_RUNTIME_DIR"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dataDir)) << "no data folder or database";
        EXPECT_FALSE(std::filesystem::exists(home + "/config")) << "no config folder";
    }
}

}  // namespace
