#include "engine/host/HouseAdClips.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

void HouseAdClips::Load() {
    if (_loaded) {
        return;
    }
    _loaded = true;
    RegisterVideoLoaders();
    for (const ResourceFile* file : Resources::FilesIn(_folder)) {
        const std::string path =
            file->relative.substr(0, file->relative.size() - file->extension.size());
        // Only this very file: another of the same name in a format the player reads is its own
        // entry in the listing.
        const ResourceFile* playable = Resources::Find<VideoClip>(path);
        std::shared_ptr<VideoClip> clip;
        if (playable == file) {
            clip = Resources::Load<VideoClip>(path);
        }
        if (clip) {
            _clips.push_back(std::move(clip));
        } else {
            Log::Warning("house ad " + file->path.string() +
                         ": cannot be played; the still ad is shown instead");
        }
    }
}

std::size_t HouseAdClips::Count() {
    Load();
    return _clips.size();
}

std::shared_ptr<VideoClip> HouseAdClips::Next() {
    Load();
    if (_clips.empty()) {
        return nullptr;
    }
    std::shared_ptr<VideoClip> clip = _clips[_next % _clips.size()];
    _next = (_next + 1) % _clips.size();
    return clip;
}

}  // namespace engine
