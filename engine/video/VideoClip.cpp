/*
 * Turns a video file into a clip of one of two forms, chosen by extension. A WebM file is opened
 * just long enough to copy its size, rate, length and sound flag, and the clip keeps the path for
 * the player to open again. Other files go through SDL_image and become textures with a running
 * list of end times. A non-empty path marks the streamed form, and the methods that count or look
 * up frames branch on it.
 */
#include "engine/video/VideoClip.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StringUtil.h"
#include "engine/video/MediaSource.h"
#include "engine/video/WebmReader.h"

namespace engine {

VideoClip::VideoClip(std::string name, std::vector<std::shared_ptr<Texture>> frames,
                     std::vector<double> durations)
    : _name(std::move(name)), _frames(std::move(frames)) {
    for (std::size_t i = 0; i < _frames.size(); ++i) {
        // Animated images often say 0 ms for "as fast as possible": show such frames for 1/10 s.
        const double d = i < durations.size() && durations[i] > 0.0 ? durations[i] : 0.1;
        // _ends holds running sums, so it rises strictly, as the search in FrameIndexAt() needs:
        // durations 0.2, 0 and 0.3 give ends 0.2, 0.3 and 0.6.
        _length += d;
        _ends.push_back(_length);
    }
    if (!_frames.empty()) {
        _width = _frames.front()->GetWidth();
        _height = _frames.front()->GetHeight();
    }
}

VideoClip::VideoClip(Streamed, std::string name, std::filesystem::path path)
    : _name(std::move(name)), _path(std::move(path)) {}

std::size_t VideoClip::GetFrameCount() const {
    if (IsStreamed()) {
        // Rounded, not cut, so that a product just under a whole number does not lose a frame: 2.5
        // s at 30 frames a second is 75.
        return static_cast<std::size_t>(std::llround(_length * _frameRate));
    }
    return _frames.size();
}

double VideoClip::GetFrameRate() const {
    if (IsStreamed() || _length <= 0.0) {
        return _frameRate;
    }
    return static_cast<double>(_frames.size()) / _length;
}

std::size_t VideoClip::FrameIndexAt(double seconds) const {
    if (IsStreamed()) {
        const double frame = std::floor(std::max(0.0, seconds) * _frameRate);
        // The inner max keeps the subtraction from wrapping when the length or rate is 0; the
        // index is then 0.
        return std::min(static_cast<std::size_t>(frame),
                        std::max<std::size_t>(GetFrameCount(), 1) - 1);
    }
    // Finds the first end later than `seconds`, so a boundary belongs to the following frame: with
    // ends 0.1 and 0.3, time 0.1 gives index 1, and 0.3 gives 2, which is cut to 1. There must be
    // at least one frame; FrameAt() checks that first.
    const auto it = std::upper_bound(_ends.begin(), _ends.end(), seconds);
    return std::min<std::size_t>(static_cast<std::size_t>(it - _ends.begin()), _frames.size() - 1);
}

const Texture& VideoClip::FrameAt(double seconds) const {
    if (_frames.empty()) {
        static const Texture none(0, 0);
        return none;
    }
    return *_frames[FrameIndexAt(seconds)];
}

std::shared_ptr<VideoClip> VideoClip::LoadWebm(const std::filesystem::path& path,
                                               std::string name) {
    std::string error;
    auto source = OpenMediaFile(path, error);
    // `false` asks for no sound, as only Info() is read here; the reader is dropped on return.
    auto reader = source ? WebmReader::Open(std::move(source), false, error) : nullptr;
    if (!reader) {
        Log::Error("cannot load video " + path.string() + ": " + error);
        return nullptr;
    }
    const WebmInfo& info = reader->Info();
    auto clip = std::shared_ptr<VideoClip>(new VideoClip(Streamed{}, std::move(name), path));
    clip->_width = info.width;
    clip->_height = info.height;
    clip->_frameRate = info.frameRate;
    clip->_length = info.length;
    clip->_hasSound = info.hasSound;
    return clip;
}

std::shared_ptr<VideoClip> VideoClip::LoadFile(const std::filesystem::path& path,
                                               std::string name) {
    if (ToLowerAscii(path.extension().string()) == ".webm") {
        return LoadWebm(path, std::move(name));
    }
    IMG_Animation* anim = IMG_LoadAnimation(path.string().c_str());
    if (anim == nullptr || anim->count <= 0) {
        Log::Error("cannot load video " + path.string() + ": " +
                   (anim == nullptr ? IMG_GetError() : "no frames"));
        if (anim != nullptr) {
            IMG_FreeAnimation(anim);
        }
        return nullptr;
    }
    std::vector<std::shared_ptr<Texture>> frames;
    std::vector<double> durations;
    for (int i = 0; i < anim->count; ++i) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(anim->frames[i], SDL_PIXELFORMAT_RGBA32, 0);
        // A skipped frame adds no duration either, which keeps the two lists in step.
        if (rgba == nullptr) {
            continue;
        }
        auto frame = std::make_shared<Texture>(rgba->w, rgba->h, name + "_" + std::to_string(i));
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            // Copied row by row because a surface's pitch may exceed its width times 4, while the
            // texture's rows are packed: 3 pixels take 12 bytes there.
            std::memcpy(
                frame->Pixels().data() + static_cast<std::size_t>(y) * rgba->w * 4,
                static_cast<const Uint8*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        frames.push_back(std::move(frame));
        // Delays are in milliseconds. A 0 here becomes the constructor's 0.1 s.
        durations.push_back(anim->delays != nullptr ? anim->delays[i] / 1000.0 : 0.0);
    }
    IMG_FreeAnimation(anim);
    if (frames.empty()) {
        Log::Error("cannot load video " + path.string() + ": no readable frames");
        return nullptr;
    }
    return std::make_shared<VideoClip>(std::move(name), std::move(frames), std::move(durations));
}

void RegisterVideoLoaders() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    Resources::RegisterLoader<VideoClip>({".gif", ".webp", ".webm"}, [](const ResourceFile& f) {
        return VideoClip::LoadFile(f.path, f.name);
    });
}

}  // namespace engine
