#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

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
    const bool ok = IMG_SavePNG(surface, path.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        Log::Error("cannot write " + path.string() + ": " + IMG_GetError());
    }
    return ok;
}

}  // namespace engine
