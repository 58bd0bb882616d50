#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "support/TempDirectory.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Starts a process that holds the store's write lock (BEGIN EXCLUSIVE) for `holdMs`; returns once
// it holds it.
pid_t HoldTheStore(const std::filesystem::path& file, int holdMs) {
    int ready[2];
    if (pipe(ready) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        sqlite3* db = nullptr;
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            _exit(3);
        }
        const char held = 1;
        if (write(ready[1], &held, 1) != 1) {
            _exit(4);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    close(ready[1]);
    char held = 0;
    const bool ok = read(ready[0], &held, 1) == 1;
    close(ready[0]);
    return ok ? child : -1;
}

class PreferenceStoreLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        ASSERT_TRUE(PreferenceStore::Open(_dir.Path()));
    }
    void TearDown() override {
        PreferenceStore::Close();
        Log::SetStderrEnabled(true);
    }
    std::filesystem::path File() const { return _dir.Path() / PreferenceStore::FileName; }

    testing_support::TempDirectory _dir;
};

// A store that another process keeps locked for 3 seconds while the game writes every frame:
// no frame waits for it, every value reads back at once, and all of them reach the disk, in
// order, once the lock is gone.
TEST_F(PreferenceStoreLockTest, WritesWaitInMemoryWhileAnotherProcessHoldsTheStore) {
    PreferenceStore::SetInt("counter", -1);
    const pid_t holder = HoldTheStore(File(), 3000);
    ASSERT_GT(holder, 0);
    Clock::duration longest{};
    Clock::duration longestWhileLocked{};
    bool toldWhileLocked = false;
    int frame = 0;
    const auto start = Clock::now();
    for (; Clock::now() - start < std::chrono::milliseconds(3600); ++frame) {
        const auto before = Clock::now();
        PreferenceStore::SetInt("frame" + std::to_string(frame), frame);
        PreferenceStore::SetInt("counter", frame);
        PreferenceStore::Update();
        const auto took = Clock::now() - before;
        longest = std::max(longest, took);
        if (before - start < std::chrono::milliseconds(2900)) {
            longestWhileLocked = std::max(longestWhileLocked, took);
        }
        ASSERT_EQ(PreferenceStore::GetInt("frame" + std::to_string(frame), -1), frame);
        ASSERT_EQ(PreferenceStore::GetInt("counter", -2), frame);
        if (Clock::now() - start < std::chrono::milliseconds(2500)) {
            toldWhileLocked = toldWhileLocked || !PreferenceStore::UnsavedReason().empty();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    int status = 0;
    waitpid(holder, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    PreferenceStore::Update();
    auto ms = [](Clock::duration d) {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    };
    // The frame that writes everything once the lock is gone pays for the disk's sync, as any
    // write does; the frames during the lock must not wait for it.
    std::printf("%d frames; the longest took %lld ms while the store was locked, %lld ms in all\n",
                frame, ms(longestWhileLocked), ms(longest));
    EXPECT_LT(ms(longestWhileLocked), 50);
    EXPECT_TRUE(toldWhileLocked);
    EXPECT_EQ(PreferenceStore::PendingWrites(), 0u);
    EXPECT_EQ(PreferenceStore::UnsavedReason(), "");

    PreferenceStore::Close();
    ASSERT_TRUE(PreferenceStore::Open(_dir.Path()));
    for (int i = 0; i < frame; ++i) {
        ASSERT_EQ(PreferenceStore::GetInt("frame" + std::to_string(i), -1), i);
    }
    EXPECT_EQ(PreferenceStore::GetInt("counter", -2), frame - 1);
}

// Setting the value a key already holds (of the same type, floats bit for bit) writes nothing,
// so it has nothing to wait for while another process holds the store.
TEST_F(PreferenceStoreLockTest, SettingTheHeldValueWritesNothing) {
    PreferenceStore::SetInt("number", 7);
    PreferenceStore::SetFloat("zero", 0.0f);
    PreferenceStore::SetString("text", "same");
    const pid_t holder = HoldTheStore(File(), 8000);
    ASSERT_GT(holder, 0);
    PreferenceStore::SetInt("number", 7);
    PreferenceStore::SetFloat("zero", 0.0f);
    PreferenceStore::SetString("text", "same");
    EXPECT_EQ(PreferenceStore::PendingWrites(), 0u);
    PreferenceStore::SetFloat("zero", -0.0f);   // another value, bit for bit
    PreferenceStore::SetString("number", "7");  // another type
    EXPECT_EQ(PreferenceStore::PendingWrites(), 2u);
    PreferenceStore::SetString("number", "7");  // the same as the waiting write
    EXPECT_EQ(PreferenceStore::PendingWrites(), 2u);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    PreferenceStore::Update();
    EXPECT_EQ(PreferenceStore::PendingWrites(), 0u);
    EXPECT_EQ(PreferenceStore::GetString("number"), "7");
}

// Closing waits a bounded time for writes that cannot be made, and says they are lost.
TEST_F(PreferenceStoreLockTest, ClosingWaitsABoundedTimeAndReportsWhatIsLost) {
    const pid_t holder = HoldTheStore(File(), 8000);
    ASSERT_GT(holder, 0);
    PreferenceStore::SetInt("late", 1);
    PreferenceStore::DeleteKey("other");
    EXPECT_EQ(PreferenceStore::PendingWrites(), 2u);
    std::vector<std::string> errors;
    ScopedLogListener listener([&](std::string_view text, std::string_view, LogType type) {
        if (type == LogType::Error) {
            errors.emplace_back(text);
        }
    });
    const auto before = Clock::now();
    PreferenceStore::Close();
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(6));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("2 saved values could not be written"), std::string::npos)
        << errors[0];
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
}

}  // namespace
}  // namespace engine
