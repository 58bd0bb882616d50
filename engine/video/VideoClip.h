#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// A short video: the frames of an animated image (GIF) with their durations. Loaded through
// Resources (Resources::LoadAll<VideoClip>("ExcludeBuild/DummyAd")).
class VideoClip {
public:
    static std::shared_ptr<VideoClip> LoadFile(const std::filesystem::path& path, std::string name);
    // A clip from frames already in memory (tests, generated clips).
    VideoClip(std::string name, std::vector<std::shared_ptr<Texture>> frames,
              std::vector<double> durations);

    const std::string& GetName() const { return _name; }
    double GetLength() const { return _length; }
    std::size_t GetFrameCount() const { return _frames.size(); }
    int GetWidth() const;
    int GetHeight() const;
    // The frame shown at `seconds` into the clip (the last one at or beyond the end).
    const Texture& FrameAt(double seconds) const;
    std::size_t FrameIndexAt(double seconds) const;

private:
    std::string _name;
    std::vector<std::shared_ptr<Texture>> _frames;
    std::vector<double> _ends;  // end time of each frame
    double _length = 0.0;
};

void RegisterVideoLoaders();

}  // namespace engine
