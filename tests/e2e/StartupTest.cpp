#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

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

namespace {

TEST(StartupTest, BrokenPackagedDataEndsWithStatusOneAndCountsAnError) {
    const e2e::GameCopy game = e2e::CopyOfTheGame();
    std::filesystem::remove(game.assets + "/Csv/CharacterSkin.csv");
    e2e::RunOptions options;
    options.executable = game.executable;
    const auto run = e2e::RunGame(
        {"--headless", "--frames", "30", "--state-json", "--data-dir", e2e::FreshDataDir()},
        options);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const auto state = nlohmann::json::parse(run.out);
    EXPECT_NE(state["activeScene"]["name"], "TitleScene");
    EXPECT_GE(state["log"]["errors"], 1);
    EXPECT_EQ(state["log"]["exceptions"], 0);
    EXPECT_NE(run.err.find("Csv/CharacterSkin.csv: the file is missing"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("was not present in the dictionary"), std::string::npos) << run.err;
}

TEST(StartupTest, AScreenshotWithoutAFrameCountIsTakenOnceTheTitleHasFadedIn) {
    const std::string dir = e2e::FreshDataDir();
    const auto run =
        e2e::RunGame({"--screenshot", dir + "/shot.png", "--state-json", "--data-dir", dir});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto state = nlohmann::json::parse(run.out);
    EXPECT_EQ(state["activeScene"]["name"], "TitleScene");
    // The title's fade lasts one second: the shot comes after it, well before the 20 s limit.
    EXPECT_GT(state["frames"], 60);
    EXPECT_LT(state["frames"], 600);
    EXPECT_GT(std::filesystem::file_size(dir + "/shot.png"), 1000u);
}

// SDL and its libraries are loaded only by runs that draw: a headless run goes on without them,
// and one that draws names the library it could not load.
TEST(StartupTest, OnlyRunsThatDrawLoadSdlAndAMissingLibraryNamesItself) {
    struct Case {
        const char* brokenLibrary;
        std::vector<std::string> args;
        int exitCode;
        const char* message;  // in the log; nullptr: no error at all
    };
    const Case cases[] = {
        {"libSDL2-2.0.so.0", {"--headless", "--frames", "300"}, 0, nullptr},
        {"libSDL2-2.0.so.0",
         {"--frames", "30"},
         1,
         "cannot open a window: SDL2 cannot be loaded ("},
        {"libSDL2-2.0.so.0",
         {"--screenshot", "shot.png"},
         1,
         "cannot make an offscreen picture: SDL2 cannot be loaded ("},
        {"libSDL2_ttf-2.0.so.0",
         {"--screenshot", "shot.png"},
         0,
         "text is not drawn: SDL_ttf cannot be loaded ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.brokenLibrary) + " " + c.args.front());
        // A file by the library's name that is no library: the loader finds it first and fails.
        const std::string libraries = e2e::FreshDataDir();
        std::ofstream(libraries + "/" + c.brokenLibrary) << "not a library";
        const std::string dir = e2e::FreshDataDir();
        std::vector<std::string> args = {"--state-json", "--data-dir", dir};
        for (const std::string& arg : c.args) {
            args.push_back(arg == "shot.png" ? dir + "/shot.png" : arg);
        }
        e2e::RunOptions options;
        options.set = {{"LD_LIBRARY_PATH", libraries}};
        const auto run = e2e::RunGame(args, options);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.message == nullptr) {
            const auto state = nlohmann::json::parse(run.out);
            EXPECT_EQ(state["activeScene"]["name"], "TitleScene");
            EXPECT_EQ(state["log"]["errors"], 0) << run.err;
        } else {
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(libraries + "/" + c.brokenLibrary), std::string::npos)
                << run.err;
        }
    }
}

// Not even a climb loads them headless (the vibrator asks SDL about game controllers only once
// SDL is loaded): the dynamic loader, asked to list what it loads, names none of them.
TEST(StartupTest, AHeadlessClimbLoadsNoWindowLibrary) {
    e2e::RunOptions options;
    options.set = {{"LD_DEBUG", "files"}};
    const auto run = e2e::RunGame(
        {"--headless", "--autoplay", "--frames", "600", "--data-dir", e2e::FreshDataDir()},
        options);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_NE(run.err.find("file=libsqlite3.so"), std::string::npos) << "the loader lists files";
    for (const char* library : {"file=libSDL2", "file=libX11"}) {
        EXPECT_EQ(run.err.find(library), std::string::npos) << library;
    }
}

// A signal ends the run at the end of its frame: the saved data, the screenshot and the summary
// are written, and the status says which signal it was.
TEST(StartupTest, QuitSignalsEndTheRunCleanly) {
    struct Case {
        int signal;
        bool screenshot;
    };
    for (const Case& c : {Case{SIGTERM, false}, Case{SIGINT, true}, Case{SIGHUP, false}}) {
        SCOPED_TRACE(strsignal(c.signal));
        const std::string dir = e2e::FreshDataDir();
        std::vector<std::string> args = {"--headless",   "--frames",   "2000000000",
                                         "--state-json", "--data-dir", dir};
        if (c.screenshot) {
            args.insert(args.end(), {"--screenshot", dir + "/shot.png"});
        }
        e2e::RunOptions options;
        options.whileRunning = [&](pid_t pid) {
            // Once the title has granted the free skins the frames are running and the quit
            // stamp has its component.
            for (int i = 0; i < 200; ++i) {
                if (std::filesystem::exists(dir + "/preferences.sqlite3") &&
                    e2e::RunGame({"save", "export", "--data-dir", dir})
                            .out.find("user_character_skin_id_list") != std::string::npos) {
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            kill(pid, c.signal);
        };
        const auto run = e2e::RunGame(args, options);
        EXPECT_EQ(run.exitCode, 128 + c.signal) << run.err;
        const auto state = nlohmann::json::parse(run.out);
        EXPECT_GT(state["frames"], 0);
        if (c.screenshot) {
            EXPECT_GT(std::filesystem::file_size(dir + "/shot.png"), 1000u);
        }
        const auto saved = e2e::RunGame({"save", "export", "--data-dir", dir});
        EXPECT_NE(saved.out.find("quit_date_time"), std::string::npos) << "the quit was stamped";
    }
}

}  // namespace

namespace {

// Settings problems are warnings the summary counts, and the game goes on with the defaults.
TEST(StartupTest, SettingsWarningsAreCountedAndTheDefaultsUsed) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "not valid JSON"},
        {R"({"window": {"width": 960, "height": 540}})", "is wider than tall"},
    };
    for (const auto& [content, warning] : cases) {
        SCOPED_TRACE(warning);
        const std::string dir = e2e::FreshDataDir();
        std::ofstream(dir + "/settings.json") << content;
        const auto run = e2e::RunGame({"--headless", "--frames", "5", "--state-json", "--settings",
                                       dir + "/settings.json", "--data-dir", dir});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(nlohmann::json::parse(run.out)["log"]["warnings"], 1) << run.err;
        EXPECT_NE(run.err.find(dir + "/settings.json: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(warning), std::string::npos) << run.err;
    }
}

}  // namespace
