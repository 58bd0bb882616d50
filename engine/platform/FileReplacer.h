#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes a file through a temporary file beside it that replaces the target only once every
// write, the flush to disk and the close have succeeded: a full disk or any other write error
// leaves the target as it was (or absent) and no temporary behind. Each failure is logged once,
// naming the target file and the reason.
class FileReplacer {
public:
    FileReplacer() = default;
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;
    ~FileReplacer();  // abandons an unfinished file

    // Creates the temporary file; false (logged) when it cannot be made.
    bool Open(const std::filesystem::path& target);
    bool IsOpen() const { return _file != nullptr; }
    const std::filesystem::path& Target() const { return _target; }

    // Appends the bytes and pushes them to the operating system; false (logged the first time)
    // once anything could not be written.
    bool Write(std::string_view bytes);
    // Flushes, syncs and closes the temporary file and moves it over the target. False (logged)
    // when any step, or any earlier write, failed; the temporary is then removed.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Abandon();

private:
    bool Fail(const std::string& what);

    std::FILE* _file = nullptr;
    std::filesystem::path _target;
    std::filesystem::path _temporary;
    bool _failed = false;
};

}  // namespace engine
