#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/UiEvent.h"
#include "engine/video/RenderTexture.h"
#include "engine/video/VideoClip.h"

namespace engine {

class AudioBackend;
class VideoPlayer;
class VideoStream;

// Plays a video clip into a render texture, in real (unscaled) time so that it runs while game
// time stands still. When the clip reaches its end the loop-point event fires; a looping player
// goes on from the start, otherwise it stops there.
//
// A streamed (WebM) clip is decoded a few frames ahead on a thread of its own while it plays; its
// sound plays through the audio device, paused and stopped with the player, and its pictures
// follow the sound's clock (the player's own clock where nothing sounds, as in headless runs).
// A file that turns out damaged or cut short ends the clip where it stops, with a warning naming
// the file. Stop() (or a new clip) frees the decoder; Play() after it starts from the beginning.
class VideoPlayer : public Component {
public:
    using LoopPointEvent = UiEvent<VideoPlayer&>;

    VideoPlayer();
    ~VideoPlayer() override;

    const std::shared_ptr<VideoClip>& GetClip() const { return _clip; }
    void SetClip(std::shared_ptr<VideoClip> clip);
    const std::shared_ptr<RenderTexture>& GetTargetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }
    bool IsLooping() const { return _looping; }
    void SetLooping(bool looping);
    // The loudness of the clip's sound, 0..1 (NaN is ignored); it applies at once. While the
    // engine's sound is muted (AudioSystem::SetMuted) the clip plays silent.
    float GetVolume() const { return _volume; }
    void SetVolume(float volume);

    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return _playing; }
    double GetTime() const { return _time; }

    LoopPointEvent& LoopPointReached() { return _loopPointReached; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class VideoSystem;
    void Advance(double seconds);
    void AdvanceStream(double seconds);
    // True with the sound's clock when the streamed clip follows its sound this frame.
    bool FollowsSound(double seconds, double& clock);
    // Drops the frames whose successor is due by `clock`: the oldest left is the one to show.
    void PopFramesDue(double clock);
    void OpenStream();
    void CloseStream();
    void SetSoundPaused(bool paused);
    // The backend playing the clip's sound, if a voice of it does.
    AudioBackend* VoiceBackend() const;
    // The volume the sound plays at: silent while the engine's sound is muted.
    float AudibleVolume();
    // Stops at the end and reports it (the listeners may stop, change or destroy the player).
    void ReachEnd();
    void Present();  // copies the current frame into the target, fitted inside it
    // Copies `rgba` (width x height) into the target unless it shows that frame already.
    void Show(const std::uint8_t* rgba, int width, int height, std::uint64_t frame);

    std::shared_ptr<VideoClip> _clip;
    std::shared_ptr<RenderTexture> _target;
    bool _looping = false;
    float _volume = 1.0f;
    bool _soundMuted = false;  // whether the sound was last set silent by the mute
    bool _playing = false;
    double _time = 0.0;
    std::uint64_t _shownFrame = ~std::uint64_t{0};
    // What the target holds now: redrawn when the frame, the target or its pixels (a release and
    // Create() clear them) change.
    std::weak_ptr<const RenderTexture> _shownTarget;
    std::uint64_t _shownRevision = 0;
    LoopPointEvent _loopPointReached;

    // A streamed clip while it plays or is paused.
    std::unique_ptr<VideoStream> _stream;
    int _voice = 0;
    bool _openFailed = false;
    double _streamTime = 0.0;  // on the stream's timeline (passes of a loop follow each other)
    double _passStart = 0.0;
    double _soundHeard = 0.0;
    double _soundStalled = 0.0;  // seconds the sound's clock has not moved
};

}  // namespace engine
