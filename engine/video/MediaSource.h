#pragma once

// Internal to the engine: the bytes a video is read from.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace engine {

// A seekable run of bytes: a file the resources index names, or bytes in memory (tests, fuzzing).
class MediaSource {
public:
    virtual ~MediaSource() = default;
    // Copies up to `out.size()` bytes from the position on; 0 at the end, -1 on a read error.
    virtual long Read(std::span<std::uint8_t> out) = 0;
    // Moves to `offset` bytes from the start; false when that is outside the bytes.
    virtual bool SeekTo(std::int64_t offset) = 0;
    virtual std::int64_t Position() const = 0;
    virtual std::int64_t Size() const = 0;
};

// The file at `path`, opened for reading; nullptr (with `error` set) when it cannot be.
std::unique_ptr<MediaSource> OpenMediaFile(const std::filesystem::path& path, std::string& error);
// A view of bytes that outlive the source.
std::unique_ptr<MediaSource> MediaBytes(std::span<const std::uint8_t> bytes);

}  // namespace engine
