#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// A short video. A WebM file (VP8 or VP9 pictures, Vorbis or Opus sound) is streamed: loading
// reads its header only, and the player decodes it as it plays. An animated image (GIF, WebP) is
// held as its frames with their durations. Loaded through Resources
// (Resources::LoadAll<VideoClip>("ExcludeBuild/DummyAd")); a file that cannot be read logs
// "cannot load video {path}: {reason}" and gives nullptr.
class VideoClip {
public:
    static std::shared_ptr<VideoClip> LoadFile(const std::filesystem::path& path, std::string name);
    // A clip from frames already in memory (tests, generated clips).
    VideoClip(std::string name, std::vector<std::shared_ptr<Texture>> frames,
              std::vector<double> durations);

    const std::string& GetName() const { return _name; }
    // Seconds (for a streamed clip, as its file gives it; 0 when the file does not say).
    double GetLength() const { return _length; }
    // For a streamed clip, the frames its length and frame rate make.
    std::size_t GetFrameCount() const;
    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    double GetFrameRate() const;

    // Decoded while it plays, from the file at GetPath().
    bool IsStreamed() const { return !_path.empty(); }
    const std::filesystem::path& GetPath() const { return _path; }
    bool HasSound() const { return _hasSound; }

    // The frame shown at `seconds` into a clip held in memory (the last one at or beyond the
    // end); a streamed clip has none in memory and gives an empty texture.
    const Texture& FrameAt(double seconds) const;
    std::size_t FrameIndexAt(double seconds) const;

private:
    struct Streamed {};
    VideoClip(Streamed, std::string name, std::filesystem::path path);
    static std::shared_ptr<VideoClip> LoadWebm(const std::filesystem::path& path, std::string name);

    std::string _name;
    std::vector<std::shared_ptr<Texture>> _frames;
    std::vector<double> _ends;  // end time of each frame
    double _length = 0.0;
    int _width = 0;
    int _height = 0;
    std::filesystem::path _path;
    double _frameRate = 0.0;
    bool _hasSound = false;
};

void RegisterVideoLoaders();

}  // namespace engine
