#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/RunGame.h"

namespace {

// Runs the executable under /usr/bin/time and returns its exit status and peak resident memory
// in kB. (A child's own peak would count the memory of this test process, which it was forked
// from; time forks the game from a small process.)
std::pair<int, long> PeakMemoryOf(const std::vector<std::string>& args, std::string& err) {
    const std::string report = e2e::FreshDataDir() + "/peak";
    std::vector<std::string> command{"/usr/bin/time",      "-f", "%M", "-o", report,
                                     SLINGCLIMB_EXECUTABLE};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : command) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const std::string errPath = report + ".err";
    const pid_t pid = fork();
    if (pid == 0) {
        // AddressSanitizer's quarantine holds freed memory back for a while; what is measured
        // is what the program itself holds.
        setenv("ASAN_OPTIONS", "detect_leaks=1:quarantine_size_mb=1", 1);
        const int fd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream errIn(errPath);
    err.assign(std::istreambuf_iterator<char>(errIn), {});
    // The report's last line is the figure (a line about the exit status may come before it).
    long peakKb = -1;
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) {
            peakKb = std::stol(line);
        }
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, peakKb};
}

constexpr std::size_t kFileBytes = 16'000'000;  // just under the import's size cap

std::string Entries() {
    std::string text = R"({"format":"slingclimb-save","version":1,"entries":[)";
    for (int i = 0; text.size() < kFileBytes - 64; ++i) {
        text += R"({"key":"k)" + std::to_string(i) + R"(","type":"int","value":1},)";
    }
    text += R"({"key":"last","type":"int","value":1}]})";
    return text;
}

// Refusing a hostile file costs memory in proportion to its size, at most ten times it: the
// reader keeps one entry at a time, bounds the nesting and the entries, and the text is read once.
TEST(SaveImportBounds, RefusedFilesUseLittleMemory) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"brackets", std::string(kFileBytes, '['), "the file is not a JSON object"},
        {"nesting", "{\"x\":" + std::string(kFileBytes, '['), "nested deeper than 16"},
        {"entries", Entries(), "more than 100000 entries"},
        {"one string", "{\"x\":\"" + std::string(kFileBytes, 'a') + "\"}", "\"format\""},
    };
    const std::string dataDir = e2e::FreshDataDir();
    // What the process costs before it reads anything (libraries, the sanitizers' own memory).
    const std::filesystem::path tiny = std::filesystem::path(dataDir) / "tiny.json";
    std::ofstream(tiny) << "[]";
    std::string tinyErr;
    const long baselineKb =
        PeakMemoryOf({"save", "import", tiny.string(), "--data-dir", dataDir}, tinyErr).second;
    ASSERT_GT(baselineKb, 0) << tinyErr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = std::filesystem::path(dataDir) / "import.json";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        std::string err;
        const auto [status, peakKb] =
            PeakMemoryOf({"save", "import", file.string(), "--data-dir", dataDir}, err);
        EXPECT_EQ(status, 1) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err.substr(0, 300);
        const double ratio =
            static_cast<double>(peakKb - baselineKb) * 1024.0 / static_cast<double>(c.text.size());
        std::printf("%s: %zu bytes, peak %ld kB over a baseline of %ld kB (%.2f x the file)\n",
                    c.name, c.text.size(), peakKb, baselineKb, ratio);
        EXPECT_GT(peakKb, 0);
        EXPECT_LT(ratio, 10.0);
    }
}

}  // namespace
