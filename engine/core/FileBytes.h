#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// Why a file's bytes could not be had.
enum class FileBytesError { NotFound, TooLarge, Unreadable };

// The whole of a regular file of at most `maxBytes` bytes; otherwise nothing, with the reason in
// `error`.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::uintmax_t maxBytes,
                                                       FileBytesError& error);

}  // namespace engine
