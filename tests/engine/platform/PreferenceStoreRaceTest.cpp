#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "support/TempDirectory.h"

namespace engine {
namespace {

constexpr int kProcesses = 8;
constexpr int kRounds = 50;

std::size_t CountDamagedFiles(const std::filesystem::path& dir) {
    std::size_t count = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            ++count;
        }
    }
    return count;
}

// Several processes that open the same damaged store at once: exactly one of them keeps the file
// aside, and all of them write into the one fresh database that replaces it.
TEST(PreferenceStoreRace, ProcessesFindingOneDamagedStoreAgreeOnOneFreshDatabase) {
    Log::SetStderrEnabled(false);
    testing_support::TempDirectory dir;
    const std::filesystem::path file = dir.Path() / PreferenceStore::FileName;
    for (int round = 0; round < kRounds; ++round) {
        PreferenceStore::Close();
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(file.string() + suffix);
        }
        std::ofstream(file, std::ios::binary)
            << std::string(4096, static_cast<char>('a' + round % 26));
        const std::size_t asideBefore = CountDamagedFiles(dir.Path());

        // The children wait on a pipe so that they all start opening at the same moment.
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (int p = 0; p < kProcesses; ++p) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(go[1]);
                char c = 0;
                if (read(go[0], &c, 1) != 0) {
                    _exit(3);
                }
                // Failing to open on disk would keep the writes in memory only.
                if (!PreferenceStore::Open(dir.Path())) {
                    _exit(5);
                }
                PreferenceStore::SetInt("process" + std::to_string(p), round);
                const bool kept =
                    PreferenceStore::GetInt("process" + std::to_string(p), -1) == round;
                PreferenceStore::Close();
                _exit(kept ? 0 : 4);
            }
            children.push_back(child);
        }
        close(go[0]);
        close(go[1]);  // releases every child at once
        for (const pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "round " << round << ": status " << status;
        }

        ASSERT_EQ(CountDamagedFiles(dir.Path()), asideBefore + 1) << "round " << round;
        ASSERT_TRUE(PreferenceStore::Open(dir.Path()));
        for (int p = 0; p < kProcesses; ++p) {
            ASSERT_EQ(PreferenceStore::GetInt("process" + std::to_string(p), -1), round)
                << "round " << round << ", process " << p;
        }
    }
    PreferenceStore::Close();
    Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace engine
