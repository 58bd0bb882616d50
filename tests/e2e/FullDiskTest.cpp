/*
 * Makes the game's writes fail for lack of room and checks that it says so, exits with 1 and
 * leaves no partial file. Two ways of failing are set up in the child process: a size limit on
 * files, and a standard output that accepts nothing. The test process itself is not limited, so it
 * can prepare its input files freely.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "e2e/RunGame.h"

namespace {

// A disk that fills up after `bytes`: every file the run writes stops growing there (the
// writes fail as they would on a full disk, instead of killing the process).
e2e::RunOptions DiskFullAfter(rlim_t bytes) {
    e2e::RunOptions options;
    // The size is captured by value, because the function is called only after this one has
    // returned.
    options.inChild = [bytes] {
        // By default this signal ends a process that writes past the limit; once ignored, the
        // write returns an error instead.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        // The limit holds for each file separately, not for their sum.
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    return options;
}

// No file is left under the target's name, nor a temporary beside it.
void ExpectNothingWritten(const std::filesystem::path& target) {
    EXPECT_FALSE(std::filesystem::exists(target)) << target;
    // The temporary may carry more text after ".tmp", so names are searched for that part rather
    // than compared whole.
    for (const auto& e : std::filesystem::directory_iterator(target.parent_path())) {
        EXPECT_EQ(e.path().filename().string().find(target.filename().string() + ".tmp"),
                  std::string::npos)
            << e.path();
    }
}

int LoggedErrors(const std::string& stateJson) {
    return nlohmann::json::parse(stateJson)["log"]["errors"].get<int>();
}

TEST(FullDisk, SaveExportToAFullDeviceFails) {
    const std::string dataDir = e2e::FreshDataDir();
    // Creates the saved data first; without it the export could fail for another reason.
    ASSERT_EQ(e2e::RunGame({"--headless", "--frames", "5", "--data-dir", dataDir}).exitCode, 0);
    e2e::RunOptions options;
    options.inChild = [] {
        const int full = open("/dev/full", O_WRONLY);
        // Descriptor 1 is standard output, and /dev/full answers each write with "No space left on
        // device".
        dup2(full, 1);
    };
    const auto run = e2e::RunGame({"save", "export", "--data-dir", dataDir}, options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("could not be written to standard output (No space left on device)"),
              std::string::npos)
        << run.err;
}

TEST(FullDisk, AScreenshotThatDoesNotFitIsNotLeftHalfWritten) {
    const std::string dataDir = e2e::FreshDataDir();
    const std::filesystem::path shot = std::filesystem::path(dataDir) / "shot.png";
    const auto run =
        e2e::RunGame({"--screenshot", shot.string(), "--state-json", "--data-dir", dataDir},
                     DiskFullAfter(8192));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot write " + shot.string()), std::string::npos) << run.err;
    ExpectNothingWritten(shot);
    EXPECT_GT(LoggedErrors(run.out), 0) << run.out;
}

TEST(FullDisk, ARecordThatDoesNotFitFailsTheRunBeforeItsReport) {
    const std::string dataDir = e2e::FreshDataDir();
    std::string events = "# slingclimb input 2\npicture 540 960\n";
    // Frames 10 to 99 with ten moves each make 900 lines of 16 bytes, 14400 in all, well over the
    // 4096 allowed for a file.
    for (int frame = 10; frame < 100; ++frame) {
        for (int i = 0; i < 10; ++i) {
            events += std::to_string(frame) + " move " + std::to_string(100 + i) + " 200\n";
        }
    }
    const std::filesystem::path replay = std::filesystem::path(dataDir) / "in.txt";
    std::ofstream(replay) << events;
    const std::filesystem::path record = std::filesystem::path(dataDir) / "out.txt";
    const auto run =
        e2e::RunGame({"--headless", "--frames", "120", "--replay", replay.string(), "--record",
                      record.string(), "--state-json", "--data-dir", dataDir},
                     DiskFullAfter(4096));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot write " + record.string()), std::string::npos) << run.err;
    ExpectNothingWritten(record);
    // An error counted in the printed state shows that the failed write was noticed before the
    // report was made.
    EXPECT_GT(LoggedErrors(run.out), 0) << run.out;
}

}  // namespace
