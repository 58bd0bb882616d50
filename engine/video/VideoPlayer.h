#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/UiEvent.h"
#include "engine/video/RenderTexture.h"
#include "engine/video/VideoClip.h"

namespace engine {

class VideoPlayer;

// Plays a video clip into a render texture, in real (unscaled) time so that it runs while game
// time stands still. When the clip reaches its end the loop-point event fires; a looping player
// goes on from the start, otherwise it stops there.
class VideoPlayer : public Component {
public:
    using LoopPointEvent = UiEvent<VideoPlayer&>;

    const std::shared_ptr<VideoClip>& GetClip() const { return _clip; }
    void SetClip(std::shared_ptr<VideoClip> clip);
    const std::shared_ptr<RenderTexture>& GetTargetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }
    bool IsLooping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }

    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return _playing; }
    double GetTime() const { return _time; }

    LoopPointEvent& LoopPointReached() { return _loopPointReached; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VideoSystem;
    void Advance(double seconds);
    void Present();  // copies the current frame into the target, fitted inside it

    std::shared_ptr<VideoClip> _clip;
    std::shared_ptr<RenderTexture> _target;
    bool _looping = false;
    bool _playing = false;
    double _time = 0.0;
    std::size_t _shownFrame = static_cast<std::size_t>(-1);
    // What the target holds now: redrawn when the frame, the target or its pixels (a release and
    // Create() clear them) change.
    std::weak_ptr<const RenderTexture> _shownTarget;
    std::uint64_t _shownRevision = 0;
    LoopPointEvent _loopPointReached;
};

}  // namespace engine
