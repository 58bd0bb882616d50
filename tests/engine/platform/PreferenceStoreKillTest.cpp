/*
 * Checks with real processes that stored preferences survive a sudden kill and two writers at
 * once. In the first test a child writes numbered values and reports each index through a pipe;
 * the parent kills it, reads the last index reported and expects everything up to there in the
 * store. The next round goes on from that index in the same directory, so the data grows over the
 * rounds.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "support/TempDirectory.h"

namespace engine {
namespace {

// Builds a text that can be worked out again from the index alone, with varying length and letter.
// For 100 it is "100:" and 750 times 'w', since 3700 % 3000 = 700 and 100 % 26 = 22.
std::string Payload(int i) {
    return std::to_string(i) + ":" +
           std::string(static_cast<std::size_t>(50 + (i * 37) % 3000),
                       static_cast<char>('a' + i % 26));
}

// Writes values from `first` on, reporting each index on `fd` once its sets have returned, until
// killed.
[[noreturn]] void WriteForever(const std::filesystem::path& dir, int first, int fd) {
    PreferenceStore::Open(dir);
    for (int i = first;; ++i) {
        PreferenceStore::SetString("s" + std::to_string(i), Payload(i));
        PreferenceStore::SetInt("n" + std::to_string(i), i);
        // The report comes after both sets, so an index in the pipe means that both of its values
        // were accepted.
        if (write(fd, &i, sizeof i) != sizeof i) {
            _exit(2);
        }
    }
}

// The highest index the child reported after `last` (reading until the pipe is closed).
int LastReported(int fd, int last) {
    int value = 0;
    while (read(fd, &value, sizeof value) == sizeof value) {
        last = value;
    }
    return last;
}

TEST(PreferenceStoreKill, EveryValueWhoseSetReturnedSurvivesSigkill) {
    Log::SetStderrEnabled(false);
    testing_support::TempDirectory dir;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(0, 30'000);
    int next = 0;
    for (int round = 0; round < 20; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteForever(dir.Path(), next, fds[1]);
        }
        // The parent must close its own writing end, or LastReported would never see the end of
        // the pipe and would block.
        close(fds[1]);
        // Wait for the child's first value, so that every round kills it in the middle of
        // writing, then let it write for a random while.
        int first = next - 1;
        ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        usleep(static_cast<useconds_t>(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Fails if the child left by itself through _exit, for example after a failed write to the
        // pipe.
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        // Reports still in the pipe outlive the killed child, so they are read after its death,
        // starting from the one already taken.
        const int last = LastReported(fds[0], first);
        close(fds[0]);

        ASSERT_TRUE(PreferenceStore::Open(dir.Path())) << "round " << round;
        // Starts at 0 and not at this round's first index, so values from earlier rounds are
        // checked again after each kill.
        for (int i = 0; i <= last; ++i) {
            ASSERT_EQ(PreferenceStore::GetString("s" + std::to_string(i)), Payload(i))
                << "round " << round << ", value " << i;
            ASSERT_EQ(PreferenceStore::GetInt("n" + std::to_string(i), -1), i);
        }
        // A value being written when the child died is either absent or whole.
        const std::string partial = PreferenceStore::GetString("s" + std::to_string(last + 1));
        // Just one index can be in this state, since the child reports each value before it starts
        // the next.
        EXPECT_TRUE(partial.empty() || partial == Payload(last + 1));
        PreferenceStore::Close();
        next = last + 1;
    }
    // Each round waits for at least one report, so 20 rounds advance the index by at least 20.
    EXPECT_GE(next, 20);
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos);
    }
    Log::SetStderrEnabled(true);
}

TEST(PreferenceStoreKill, TwoProcessesWritingAtOnceKeepEveryValue) {
    Log::SetStderrEnabled(false);
    testing_support::TempDirectory dir;
    constexpr int kCount = 150;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Parent and child run the same loop below, and the different prefixes keep their keys apart,
    // which gives 2 * 150 entries in the end.
    const std::string prefix = child == 0 ? "child" : "parent";
    PreferenceStore::Open(dir.Path());
    for (int i = 0; i < kCount; ++i) {
        PreferenceStore::SetInt(prefix + std::to_string(i), i);
    }
    PreferenceStore::Close();
    if (child == 0) {
        // Ends the child without running destructors for its copies of the locals or going on to
        // the parent's checks.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_TRUE(PreferenceStore::Open(dir.Path()));
    const auto entries = PreferenceStore::Entries();
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(entries->size(), 2u * kCount);
    PreferenceStore::Close();
    Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace engine
