#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Guarded.h"
#include "engine/core/Time.h"
#include "engine/video/VideoSystem.h"

namespace engine {

VideoSystem::VideoSystem() {
    RegisterVideoLoaders();
}

void VideoSystem::Add(VideoPlayer& player) {
    if (std::find(_players.begin(), _players.end(), &player) == _players.end()) {
        _players.push_back(&player);
    }
}

void VideoSystem::Remove(VideoPlayer& player) {
    std::erase(_players, &player);
}

void VideoSystem::Animate(float /*deltaTime*/) {
    // A loop-point listener may stop, disable or destroy players: walk a copy.
    _scratch = _players;
    const double dt = Time::UnscaledDeltaTime();
    for (VideoPlayer* player : _scratch) {
        if (std::find(_players.begin(), _players.end(), player) != _players.end()) {
            player->Advance(dt);
        }
    }
}

void VideoPlayer::OnEnable() {
    Engine::Current().GetSystem<VideoSystem>().Add(*this);
}

void VideoPlayer::OnDisable() {
    _playing = false;
    if (auto* system = Engine::Current().FindSystem<VideoSystem>()) {
        system->Remove(*this);
    }
}

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
    if (clip != _clip) {
        Stop();
        _clip = std::move(clip);
    }
}

void VideoPlayer::Play() {
    if (!_clip || !IsActiveAndEnabled()) {
        return;
    }
    _playing = true;
    Present();
}

void VideoPlayer::Pause() {
    _playing = false;
}

void VideoPlayer::Stop() {
    _playing = false;
    _time = 0.0;
    _shownFrame = static_cast<std::size_t>(-1);
}

void VideoPlayer::Advance(double seconds) {
    if (!_playing || !_clip) {
        return;
    }
    _time += seconds;
    const double length = _clip->GetLength();
    if (_time >= length) {
        if (_looping && length > 0.0) {
            _time = std::fmod(_time, length);
        } else {
            _time = length;
            _playing = false;
        }
        Present();
        CallGuarded(*this, "loopPointReached", [&] { _loopPointReached.Invoke(*this); });
        return;
    }
    Present();
}

void VideoPlayer::Present() {
    RenderTexture* target = _target.get();
    if (target == nullptr || !_clip || _clip->GetFrameCount() == 0 || target->GetWidth() == 0 ||
        target->GetHeight() == 0) {
        return;
    }
    const std::size_t index = _clip->FrameIndexAt(_time);
    if (index == _shownFrame && _shownTarget.lock() == _target &&
        _shownRevision == target->Revision()) {
        return;
    }
    _shownFrame = index;
    _shownTarget = _target;
    const Texture& frame = _clip->FrameAt(_time);
    // Fit the frame inside the target keeping its shape; the rest is black.
    const int tw = target->GetWidth();
    const int th = target->GetHeight();
    const float scale = std::min(static_cast<float>(tw) / static_cast<float>(frame.GetWidth()),
                                 static_cast<float>(th) / static_cast<float>(frame.GetHeight()));
    const int w =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(frame.GetWidth()) * scale)));
    const int h =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(frame.GetHeight()) * scale)));
    const int x0 = (tw - w) / 2;
    const int y0 = (th - h) / 2;
    auto& out = target->Pixels();
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    for (std::size_t i = 3; i < out.size(); i += 4) {
        out[i] = 255;
    }
    const auto& in = frame.Pixels();
    for (int y = 0; y < h; ++y) {
        const int sy =
            std::min(frame.GetHeight() - 1, static_cast<int>(static_cast<float>(y) / scale));
        for (int x = 0; x < w; ++x) {
            const int sx =
                std::min(frame.GetWidth() - 1, static_cast<int>(static_cast<float>(x) / scale));
            std::memcpy(&out[(static_cast<std::size_t>(y0 + y) * tw + x0 + x) * 4],
                        &in[(static_cast<std::size_t>(sy) * frame.GetWidth() + sx) * 4], 4);
        }
    }
    target->MarkChanged();
    _shownRevision = target->Revision();
}

}  // namespace engine
