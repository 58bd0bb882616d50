/*
 * Gives the WebM reader one way to read bytes, whether they lie in a file or in memory. Both
 * sources keep their own position, which Read() moves forward and SeekTo() sets, so Position() and
 * Size() answer without touching the file. A seek to the very end is accepted, and the next read
 * then gives 0.
 */
#include "engine/video/MediaSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

class FileSource : public MediaSource {
public:
    FileSource(std::FILE* file, std::int64_t size) : _file(file), _size(size) {}
    ~FileSource() override { std::fclose(_file); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    long Read(std::span<std::uint8_t> out) override {
        const std::size_t got = std::fread(out.data(), 1, out.size(), _file);
        // A read that fails part way still hands over the bytes it got; -1 is kept for one that
        // got none.
        if (got == 0 && std::ferror(_file) != 0) {
            return -1;
        }
        _position += static_cast<std::int64_t>(got);
        return static_cast<long>(got);
    }
    bool SeekTo(std::int64_t offset) override {
        if (offset < 0 || offset > _size ||
            std::fseek(_file, static_cast<long>(offset), SEEK_SET) != 0) {
            return false;
        }
        _position = offset;
        return true;
    }
    std::int64_t Position() const override { return _position; }
    std::int64_t Size() const override { return _size; }

private:
    std::FILE* _file;
    std::int64_t _size;
    std::int64_t _position = 0;
};

class ByteSource : public MediaSource {
public:
    explicit ByteSource(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    long Read(std::span<std::uint8_t> out) override {
        // _position never passes the size, so the subtraction cannot wrap: with 10 bytes, position
        // 8 and room for 4, n is 2.
        const std::size_t n = std::min(out.size(), _bytes.size() - _position);
        std::copy_n(_bytes.data() + _position, n, out.data());
        _position += n;
        return static_cast<long>(n);
    }
    bool SeekTo(std::int64_t offset) override {
        if (offset < 0 || static_cast<std::uint64_t>(offset) > _bytes.size()) {
            return false;
        }
        _position = static_cast<std::size_t>(offset);
        return true;
    }
    std::int64_t Position() const override { return static_cast<std::int64_t>(_position); }
    std::int64_t Size() const override { return static_cast<std::int64_t>(_bytes.size()); }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _position = 0;
};

}  // namespace

std::unique_ptr<MediaSource> OpenMediaFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    // With an error code passed, nothing is thrown here: a missing path and a directory both come
    // back as false.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "not a file";
        return nullptr;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = ec.message();
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return nullptr;
    }
    // The source now owns `file` and closes it in its destructor.
    return std::make_unique<FileSource>(file, static_cast<std::int64_t>(size));
}

std::unique_ptr<MediaSource> MediaBytes(std::span<const std::uint8_t> bytes) {
    return std::make_unique<ByteSource>(bytes);
}

}  // namespace engine
