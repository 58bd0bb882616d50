/*
 * Reads a whole regular file into memory, comparing its size with the limit before any buffer is
 * allocated; `error` is written only on failure.
 */
#include "engine/core/FileBytes.h"

#include <fstream>
#include <system_error>

namespace engine {

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::uintmax_t maxBytes,
                                                       FileBytesError& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = FileBytesError::NotFound;
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = FileBytesError::Unreadable;
        return std::nullopt;
    }
    if (size > maxBytes) {
        error = FileBytesError::TooLarge;
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened, or that has shrunk since it was measured, fails here; an empty
    // one succeeds with an empty vector.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        error = FileBytesError::Unreadable;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
