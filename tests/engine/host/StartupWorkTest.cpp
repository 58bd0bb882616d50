#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "engine/host/StartupWork.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/UserPaths.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

namespace {

using StartupWorkTest = testing_support::EngineTest;

// The work's messages reach the log only at the join, in order, on the joining thread (the log's
// listeners are the main thread's), however long ago they were written.
TEST_F(StartupWorkTest, WhatTheWorkLogsIsWrittenAtTheJoinInOrderOnTheJoiningThread) {
    std::vector<std::thread::id> writtenOn;
    const engine::ScopedLogListener listener(
        [&](std::string_view, std::string_view, engine::LogType) {
            writtenOn.push_back(std::this_thread::get_id());
        });
    std::promise<void> logged;
    engine::StartupWork work([&logged] {
        engine::Log::Error("/data/a.png: the file is damaged");
        engine::Log::Warning("no audio device (none): playing silently");
        logged.set_value();
    });
    logged.get_future().wait();
    EXPECT_TRUE(Logs().empty()) << "held until the join";
    work.Join();
    ASSERT_EQ(Logs().size(), 2u);
    EXPECT_EQ(Logs()[0].text, "/data/a.png: the file is damaged");
    EXPECT_EQ(Logs()[0].type, engine::LogType::Error);
    EXPECT_EQ(Logs()[1].text, "no audio device (none): playing silently");
    EXPECT_EQ(writtenOn, std::vector<std::thread::id>(2, std::this_thread::get_id()));
    work.Join();
    EXPECT_EQ(Logs().size(), 2u) << "written once";

    // What the main thread logs meanwhile is not held.
    engine::StartupWork quiet([] {});
    engine::Log::Info("on the main thread");
    EXPECT_TRUE(HasLog("on the main thread"));
}

TEST_F(StartupWorkTest, AnExceptionOfTheWorkIsLoggedAtTheJoin) {
    engine::StartupWork work([] { throw std::runtime_error("out of memory"); });
    work.Join();
    ASSERT_EQ(Logs().size(), 1u);
    EXPECT_EQ(Logs()[0].text, "out of memory");
    EXPECT_EQ(Logs()[0].type, engine::LogType::Exception);
}

// A windowed start-up opens the sound device and the preference store while the renderer is
// made; when Open returns they are open, and what went wrong on the way names the file.
struct DataFolderCase {
    const char* name;
    bool blocked;  // the folder cannot be made (a regular file is in its place's way)
};

class WindowedOpenTest : public testing_support::EngineTest,
                         public testing::WithParamInterface<DataFolderCase> {
protected:
    ~WindowedOpenTest() override {
        engine::Host::Close();
        engine::PreferenceStore::Close();
        engine::UserPaths::SetDataDirectoryOverride({});
    }
    bool Logged(std::string_view start, std::string_view end = {}) const {
        return std::any_of(Logs().begin(), Logs().end(), [&](const auto& entry) {
            return entry.text.starts_with(start) && entry.text.ends_with(end);
        });
    }
    testing_support::TempDirectory _dir;
};

TEST_P(WindowedOpenTest, TheStoreAndTheSoundDeviceAreOpenWhenOpenReturnsAndErrorsNameTheFile) {
    const std::filesystem::path data =
        GetParam().blocked ? _dir.Write("blocked", "a file") / "data" : _dir.Path() / "data";
    engine::UserPaths::SetDataDirectoryOverride(data);
    engine::HostOptions options;
    options.openPreferences = true;
    if (!engine::Host::Open(GetEngine(), options)) {
        GTEST_SKIP() << "no video driver";
    }
    EXPECT_TRUE(engine::PreferenceStore::IsOpen());
    const std::string file = (data / "preferences.sqlite3").string();
    EXPECT_EQ(engine::PreferenceStore::FilePath(), GetParam().blocked ? "" : file);
    EXPECT_EQ(Logged("The saved data file " + file + " cannot be opened ("), GetParam().blocked);
    EXPECT_NE(GetEngine().GetSystem<engine::AudioSystem>().HasDevice(),
              Logged("", "playing silently"));
}

INSTANTIATE_TEST_SUITE_P(DataFolders, WindowedOpenTest,
                         testing::Values(DataFolderCase{"Fresh", false},
                                         DataFolderCase{"Blocked", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
