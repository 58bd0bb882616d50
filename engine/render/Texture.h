#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An image in memory: RGBA pixels, 8 bits per channel, rows top to bottom. Renderers upload it to
// the graphics device on first use and again whenever its revision changes (video frames, render
// textures). Always held by shared_ptr: sprites, images and the device cache share it.
class Texture {
public:
    Texture(int width, int height, std::string name = {});
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Decodes a PNG (or any format SDL_image reads). Logs "cannot load image {path}: {reason}" and
    // returns nullptr on failure.
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& path);
    // Writes the pixels as a PNG; logs and returns false on failure.
    bool SavePng(const std::filesystem::path& path) const;

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // RGBA bytes, width * height * 4. Call MarkChanged() after writing.
    std::vector<std::uint8_t>& Pixels() { return _pixels; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    void MarkChanged() { ++_revision; }
    std::uint64_t Revision() const { return _revision; }
    // The pixel at (x, y) (top-left origin) as 0xRRGGBBAA; 0 outside.
    std::uint32_t PixelAt(int x, int y) const;

    // Changes the size; the pixels become transparent black.
    void Resize(int width, int height);

private:
    int _width;
    int _height;
    std::string _name;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _revision = 1;
};

}  // namespace engine
