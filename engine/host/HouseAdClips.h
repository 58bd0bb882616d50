#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/video/VideoClip.h"

namespace engine {

// The house ads the local ad network plays: every video clip in a resource folder, loaded on
// first use and handed out in turn. A file there that cannot be played is warned about once,
// naming it, and left out; with none that plays the network shows its still picture.
class HouseAdClips {
public:
    explicit HouseAdClips(std::string folder) : _folder(std::move(folder)) {}

    // The next clip in turn, or nullptr when the folder has none that plays.
    std::shared_ptr<VideoClip> Next();
    std::size_t Count();

private:
    void Load();

    std::string _folder;
    bool _loaded = false;
    std::vector<std::shared_ptr<VideoClip>> _clips;
    std::size_t _next = 0;
};

}  // namespace engine
