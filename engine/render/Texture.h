#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// An image in memory: RGBA pixels, 8 bits per channel, rows top to bottom. Renderers upload it to
// the graphics device on first use and again whenever its revision changes (video frames, render
// textures). Always held by shared_ptr: sprites, images and the device cache share it. A picture
// loaded from a PNG file knows its size at once and decodes its pixels on their first use (the
// first draw), so that pictures nothing draws (every picture of a headless run) cost no decoding
// and no memory; once a graphics device holds a copy, the pixels go back to the file (while they
// are still the file's) and are decoded again only if they are used again.
class Texture {
public:
    Texture(int width, int height, std::string name = {});
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A PNG's size is read from its header now and its pixels at their first use; other formats
    // that SDL_image reads are decoded now. Logs "cannot load image {path}: {reason}" and returns
    // nullptr when the file cannot be read; a PNG whose pixels turn out damaged logs the same at
    // their first use and stays transparent.
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& path);
    // Writes the pixels as a PNG; logs and returns false on failure.
    bool SavePng(const std::filesystem::path& path) const;

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // RGBA bytes, width * height * 4 (decoded now if they are still in the file). Call
    // MarkChanged() after writing.
    std::vector<std::uint8_t>& Pixels() {
        DecodeIfPending();
        return _pixels;
    }
    const std::vector<std::uint8_t>& Pixels() const {
        DecodeIfPending();
        return _pixels;
    }
    void MarkChanged() {
        ++_revision;
        _fileRevision = 0;  // the pixels are no longer the file's
    }
    std::uint64_t Revision() const { return _revision; }
    // The pixel at (x, y) (top-left origin) as 0xRRGGBBAA; 0 outside.
    std::uint32_t PixelAt(int x, int y) const;

    // Changes the size; the pixels become transparent black.
    void Resize(int width, int height);

    // Decodes the pixels now if a first upload will need them: a picture whose pixels are
    // decoded, or held by a graphics device, is left alone. For pictures about to be shown in the
    // middle of play.
    void Preload() const;
    // A graphics device has the pixels: when they are the file's as decoded (not written since),
    // they are let go and read from the file again at their next use. Returns whether they were.
    bool ReleasePixels();
    // Whether the pixels are in memory (false: still, or again, only in the file).
    bool PixelsInMemory() const { return !_filePixels; }

private:
    friend class TextureDecodeAhead;
    struct FilePixels;
    // A picture of the file's size whose pixels are still in the file.
    Texture(int width, int height, std::filesystem::path source, std::string name);
    void DecodeIfPending() const {
        if (_filePixels) {
            TakeFilePixels();
        }
    }
    void TakeFilePixels() const;

    int _width;
    int _height;
    std::string _name;
    mutable std::vector<std::uint8_t> _pixels;
    // The pixels still in the file (shared with a decoding under way on another thread, if any);
    // taken into _pixels at their first use.
    mutable std::shared_ptr<FilePixels> _filePixels;
    std::uint64_t _revision = 1;
    // The revision whose pixels are the file's (0: none, or no file), and whether a device holds
    // them while they are back in the file.
    std::filesystem::path _source;  // the file the pixels come from (empty: none)
    mutable std::uint64_t _fileRevision = 0;
    mutable bool _released = false;
};

// Decodes pictures' pixels on a thread of its own, in the order given, ahead of their first use:
// a run that shows pictures soon (its loading screen while the window opens) has them ready. A
// picture used before its turn is decoded at its use (or waits for the decoding under way);
// decoded, used or not, a picture's pixels are the same. Destroying this waits for the picture
// being decoded and leaves the rest to their first use.
class TextureDecodeAhead {
public:
    explicit TextureDecodeAhead(const std::vector<std::shared_ptr<Texture>>& textures);
    ~TextureDecodeAhead();
    // Stops decoding, and the pictures decoded that nothing has used yet go back to their files
    // (the memory is freed; their first use decodes them again).
    void ReleaseUnused();
    TextureDecodeAhead(const TextureDecodeAhead&) = delete;
    TextureDecodeAhead& operator=(const TextureDecodeAhead&) = delete;

private:
    std::vector<std::shared_ptr<Texture::FilePixels>> _work;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

}  // namespace engine
