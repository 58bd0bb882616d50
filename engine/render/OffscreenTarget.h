#pragma once

#include <filesystem>
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class RenderBackend;

// Renders the engine's frames into a picture in memory with SDL's software renderer: no window,
// no display, no video driver. While it lives it is the render system's backend and the screen
// has its size. Used by --screenshot and by tests that look at pixels.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool IsValid() const { return _backend != nullptr; }
    // The last rendered frame (nullptr before the first).
    std::shared_ptr<Texture> Capture();
    // Writes the last rendered frame as a PNG; logs and returns false on failure.
    bool SavePng(const std::filesystem::path& path);

private:
    std::unique_ptr<RenderBackend> _backend;
};

}  // namespace engine
