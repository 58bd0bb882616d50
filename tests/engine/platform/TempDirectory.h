#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine::test {

// A fresh folder under the system's temporary directory, removed with its content at the end.
class TempDirectory {
public:
    TempDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "slingclimb-XXXXXX").string();
        _path = mkdtemp(pattern.data());
    }
    ~TempDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace engine::test
