// A fuzz target's main outside libFuzzer: hands the target an empty input, then every file named
// on the command line and every file in each folder named (in name order), once each. The test
// build runs each target this way over its seed inputs, so that a
// target that stops compiling, or an input that makes it fail, fails the suite.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// The files a command-line argument names: itself, or a folder's files in name order.
bool CollectInputs(const fs::path& path, std::vector<fs::path>& inputs) {
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        inputs.push_back(path);
        return true;
    }
    if (!fs::is_directory(path, error)) {
        std::fprintf(stderr, "%s: no such file or folder\n", path.c_str());
        return false;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
        if (entry.is_regular_file(error)) {
            files.push_back(entry.path());
        }
    }
    if (error) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.message().c_str());
        return false;
    }
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
    return true;
}

// Inputs are handed over in a block of exactly their size, so that AddressSanitizer sees a read
// past the end.
bool RunFile(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    const auto block = std::make_unique<std::uint8_t[]>(error ? 0 : size);
    if (error || !in ||
        !in.read(reinterpret_cast<char*>(block.get()), static_cast<std::streamsize>(size))) {
        std::fprintf(stderr, "%s: could not be read\n", path.c_str());
        return false;
    }
    // Named first, so that the input behind a failure is the last one listed.
    std::fprintf(stderr, "%s (%ju bytes)\n", path.c_str(), size);
    LLVMFuzzerTestOneInput(block.get(), size);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!CollectInputs(argv[i], inputs)) {
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "no input files in what was named\n");
        return 2;
    }
    const auto empty = std::make_unique<std::uint8_t[]>(0);
    LLVMFuzzerTestOneInput(empty.get(), 0);
    for (const fs::path& path : inputs) {
        if (!RunFile(path)) {
            return 2;
        }
    }
    std::printf("%zu inputs and the empty one passed\n", inputs.size());
    return 0;
}
