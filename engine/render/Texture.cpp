/*
 * Loads, holds and saves RGBA pictures, putting off the decoding of PNG pixels until they are
 * needed. LoadFile reads just a PNG's header and leaves a FilePixels record in the texture; the
 * first access to the pixels goes through TakeFilePixels, which decodes the record and moves the
 * result into the texture. TextureDecodeAhead shares those records and may decode them earlier on
 * its thread, with the record's mutex between the two. ReleasePixels puts a new record in place of
 * unchanged pixels, so that the cycle can start again.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/FileReplacer.h"
#include "engine/render/PngImage.h"

namespace engine {
namespace {

// Larger files are refused rather than read: the biggest picture of the game is a few hundred KB.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

void LogLoadError(const std::filesystem::path& path, const std::string& reason) {
    Log::Error("cannot load image " + path.string() + ": " + reason);
}

// Up to `count` bytes from the start of the file (fewer when it is shorter).
std::optional<std::vector<std::uint8_t>> ReadStart(const std::filesystem::path& path,
                                                   std::size_t count, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    // Cuts the buffer to what was really read, so a file shorter than the PNG header gives fewer
    // bytes, not zero padding.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadWhole(const std::filesystem::path& path,
                                                   std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read the file";
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        error = "the file is too large for a picture";
        return std::nullopt;
    }
    auto bytes = ReadStart(path, static_cast<std::size_t>(size), error);
    // Catches a file that became shorter after its size was taken, or a read that stopped early.
    if (bytes && bytes->size() != size) {
        error = "cannot read the file";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

Texture::Texture(int width, int height, std::string name) : _name(std::move(name)) {
    _width = 0;
    _height = 0;
    Resize(width, height);
}

// A picture's pixels still in its file, decoded once: by its first use on the frame's thread or
// ahead of it by a TextureDecodeAhead, whichever comes first (the other waits for it).
struct Texture::FilePixels {
    std::filesystem::path source;
    PngHeader size;
    // Guards decoded, pixels and error, which the decoding thread and the frame's thread both
    // touch.
    std::mutex mutex;
    bool decoded = false;
    std::vector<std::uint8_t> pixels;
    std::string error;  // why they could not be decoded (reported on the frame's thread)

    void Decode() {
        std::lock_guard lock(mutex);
        if (decoded) {
            return;
        }
        // Set before the work, so a failed decode is not repeated; its error stays for
        // TakeFilePixels to log. A second caller waits at the mutex and then returns at once.
        decoded = true;
        const auto bytes = ReadWhole(source, error);
        if (bytes) {
            DecodePng(*bytes, size, pixels,
                      error);  // leaves them empty, with the error, if damaged
        }
    }
};

Texture::Texture(int width, int height, std::filesystem::path source, std::string name)
    : _width(width), _height(height), _name(std::move(name)) {
    _filePixels = std::make_shared<FilePixels>();
    _filePixels->source = source;
    _filePixels->size = {width, height};
    _source = std::move(source);
    // Marks the current revision as the file's own picture. MarkChanged breaks this match, and
    // ReleasePixels then keeps the pixels.
    _fileRevision = _revision;
}

void Texture::Preload() const {
    // A released picture also has a record, but a graphics device already holds its pixels, so
    // decoding it here would be wasted.
    if (_filePixels && !_released) {
        TakeFilePixels();
    }
}

bool Texture::ReleasePixels() {
    // Refuses when the pixels are already in the file, have been written since, or came from no
    // file that could give them back.
    if (_filePixels || _fileRevision != _revision || _source.empty()) {
        return false;
    }
    auto file = std::make_shared<FilePixels>();
    file->source = _source;
    file->size = {_width, _height};
    _filePixels = std::move(file);
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(_pixels);
    _released = true;
    return true;
}

void Texture::TakeFilePixels() const {
    // Moving the record out ends the pending state and drops the texture's share, which is how
    // ReleaseUnused tells a used picture from an unused one. It is declared before the lock below
    // so that the mutex is unlocked before the record can be destroyed.
    const std::shared_ptr<FilePixels> file = std::move(_filePixels);
    _released = false;
    file->Decode();
    std::lock_guard lock(file->mutex);
    if (!file->error.empty()) {
        LogLoadError(file->source, file->error);
        // With 0 here ReleasePixels refuses this texture, so the damaged file is not read and
        // logged again and again.
        _fileRevision = 0;  // the stand-in is not the file's picture
        _pixels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 0);
        return;
    }
    _pixels = std::move(file->pixels);
}

TextureDecodeAhead::TextureDecodeAhead(const std::vector<std::shared_ptr<Texture>>& textures) {
    for (const auto& texture : textures) {
        // Skips null entries and textures whose pixels are already in memory. A texture listed
        // twice costs nothing more, as its second Decode returns at once.
        if (texture && texture->_filePixels) {
            _work.push_back(texture->_filePixels);
        }
    }
    if (!_work.empty()) {
        _thread = std::thread([this] {
            for (const auto& file : _work) {
                // Looked at between pictures, so a stop request waits for at most the one being
                // decoded.
                if (_stop) {
                    return;
                }
                file->Decode();
            }
        });
    }
}

TextureDecodeAhead::~TextureDecodeAhead() {
    _stop = true;
    if (_thread.joinable()) {
        // The thread uses this object's members, and destroying a std::thread that is still
        // joinable ends the program.
        _thread.join();
    }
}

void TextureDecodeAhead::ReleaseUnused() {
    _stop = true;
    if (_thread.joinable()) {
        // Joined first, so that no decode can fill a record again after it is emptied below.
        _thread.join();
    }
    for (const auto& file : _work) {
        // Only this list holds a picture's pixels once its texture has taken them (or gone).
        if (file.use_count() > 1) {
            std::lock_guard lock(file->mutex);
            // Lets the texture's first use decode the record again; without this it would take the
            // emptied pixels as the finished picture.
            file->decoded = false;
            file->error.clear();
            std::vector<std::uint8_t>().swap(file->pixels);
        }
    }
    _work.clear();
}

void Texture::Resize(int width, int height) {
    // Drops a pending record, or the next access would replace the new pixels with the file's, at
    // the file's size.
    _filePixels.reset();
    _released = false;
    _width = std::max(0, width);
    _height = std::max(0, height);
    // Widened before multiplying: 30000 x 30000 x 4 is 3.6 billion bytes, more than a 32-bit int
    // holds.
    _pixels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 0);
    MarkChanged();
}

std::uint32_t Texture::PixelAt(int x, int y) const {
    DecodeIfPending();
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return 0;
    }
    // Rows lie one after another, 4 bytes a pixel: in a picture 4 wide, (1, 2) starts at byte (2 *
    // 4 + 1) * 4 = 36. Bytes 11 22 33 44 (hex) give 0x11223344.
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& path) {
    std::string error;
    const auto start = ReadStart(path, PngHeaderBytes, error);
    if (!start) {
        LogLoadError(path, error);
        return nullptr;
    }
    // The file's first bytes decide here, not its extension.
    if (StartsLikePng(*start)) {
        const auto header = ReadPngHeader(*start, error);
        if (!header) {
            LogLoadError(path, error);
            return nullptr;
        }
        // Uses new because make_shared cannot reach the private constructor.
        return std::shared_ptr<Texture>(
            new Texture(header->width, header->height, path, path.stem().string()));
    }
    // Other formats are rare here and decoded now, through SDL_image.
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (loaded == nullptr) {
        LogLoadError(path, IMG_GetError());
        return nullptr;
    }
    // RGBA32 means the bytes lie in the order R, G, B, A on either endianness, which is the layout
    // of _pixels.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        LogLoadError(path, SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h, path.stem().string());
    SDL_LockSurface(rgba);
    // Copied row by row, since a surface's pitch may include padding while the rows of _pixels
    // have none.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(texture->_pixels.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return texture;
}

namespace {

// An SDL stream that appends whatever is written to a byte string (the PNG encoder's output).
SDL_RWops* MemoryWriter(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream keeps just a pointer, so the string must outlive it.
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const auto size =
            static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        // Answers questions about the end or current position, both the size since writes append;
        // real moves fail with -1.
        return offset == 0 && whence != RW_SEEK_SET ? size : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

bool Texture::SavePng(const std::filesystem::path& path) const {
    DecodeIfPending();
    if (_width == 0 || _height == 0) {
        Log::Error("cannot write " + path.string() + ": the image is empty");
        return false;
    }
    // The surface borrows _pixels without copying, so they must stay put until it is freed. SDL
    // takes a non-const pointer, hence the cast.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(_pixels.data()), _width,
                                           _height, 32, _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Error("cannot write " + path.string() + ": " + SDL_GetError());
        return false;
    }
    // Encoded in memory first, then written through a file that takes the name only when whole.
    std::string png;
    SDL_RWops* out = MemoryWriter(png);
    // The final 1 makes the encoder close the stream, which frees it through the close callback
    // above.
    const bool encoded = out != nullptr && IMG_SavePNG_RW(surface, out, 1) == 0;
    SDL_FreeSurface(surface);
    if (!encoded) {
        Log::Error("cannot write " + path.string() + ": " + IMG_GetError());
        return false;
    }
    FileReplacer file;
    return file.Open(path) && file.Write(png) && file.Commit();
}

}  // namespace engine
