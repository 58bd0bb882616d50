#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/FileReplacer.h"

namespace engine {

Texture::Texture(int width, int height, std::string name) : _name(std::move(name)) {
    _width = 0;
    _height = 0;
    Resize(width, height);
}

void Texture::Resize(int width, int height) {
    _width = std::max(0, width);
    _height = std::max(0, height);
    _pixels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 0);
    MarkChanged();
}

std::uint32_t Texture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return 0;
    }
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (loaded == nullptr) {
        Log::Error("cannot load image " + path.string() + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        Log::Error("cannot load image " + path.string() + ": " + SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h, path.stem().string());
    SDL_LockSurface(rgba);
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
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const auto size =
            static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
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
    if (_width == 0 || _height == 0) {
        Log::Error("cannot write " + path.string() + ": the image is empty");
        return false;
    }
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
