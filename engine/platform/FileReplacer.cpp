/*
 * Writes to a uniquely named temporary and renames it over the target on Commit. The order is
 * Open, any number of writes, then Commit or Abandon; the destructor abandons what is left. A
 * failure sticks in _failed until the next Open, so later writes and Commit fail without a second
 * log line.
 */
#include "engine/platform/FileReplacer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

FileReplacer::~FileReplacer() {
    Abandon();
}

bool FileReplacer::Open(const std::filesystem::path& target) {
    Abandon();
    _target = target;
    _failed = false;
    // Beside the target, the temporary lies on the same file system, which a rename needs.
    std::string pattern = target.string() + ".tmp-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0 || (_file = fdopen(fd, "wb")) == nullptr) {
        // Kept because close and remove may overwrite errno, which Fail puts in the log.
        const int error = errno;
        if (fd >= 0) {
            close(fd);
            std::remove(pattern.c_str());
        }
        errno = error;
        return Fail("cannot create a file beside it");
    }
    _temporary = pattern;
    return true;
}

bool FileReplacer::Write(std::string_view bytes) {
    if (_file == nullptr || _failed) {
        return false;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), _file) != bytes.size() ||
        std::fflush(_file) != 0) {
        return Fail("the file could not be written");
    }
    return true;
}

bool FileReplacer::Commit() {
    if (_file == nullptr) {
        return false;
    }
    bool ok = !_failed;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (ok && (std::fflush(_file) != 0 || fsync(fileno(_file)) != 0)) {
        ok = Fail("the file could not be written");
    }
    // Closed even after a failure, or the handle would leak.
    const int closed = std::fclose(_file);
    _file = nullptr;
    if (ok && closed != 0) {
        ok = Fail("the file could not be written");
    }
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(_temporary, _target, ec);
        if (ec) {
            // Fail reads errno, but rename reports through ec.
            errno = ec.value();
            ok = Fail("the finished file could not take its name");
        }
    }
    if (!ok) {
        std::filesystem::remove(_temporary, ec);
    }
    _temporary.clear();
    return ok;
}

void FileReplacer::Abandon() {
    if (_file != nullptr) {
        std::fclose(_file);
        _file = nullptr;
    }
    if (!_temporary.empty()) {
        std::error_code ec;
        std::filesystem::remove(_temporary, ec);
        _temporary.clear();
    }
}

bool FileReplacer::Fail(const std::string& what) {
    if (!_failed) {
        _failed = true;
        Log::Error("cannot write " + _target.string() + ": " + what + " (" + std::strerror(errno) +
                   ")");
    }
    return false;
}

}  // namespace engine
