#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays one clip at a time. Its position advances with real (unscaled) frame time while it plays,
// on the device and on the null backend alike; a clip that is not looping stops at its end (the
// source keeps the clip and its position goes back to 0). Disabling the source stops it.
class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& GetClip() const { return _clip; }
    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float GetVolume() const { return _volume; }
    void SetVolume(float volume);  // clamped to 0..1; NaN is ignored
    bool GetLoop() const { return _loop; }
    void SetLoop(bool loop);
    bool GetPlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // Seconds into the clip; setting it seeks (clamped to the clip's length; NaN is ignored).
    float GetTime() const { return static_cast<float>(_time); }
    void SetTime(float seconds);

    // Plays the clip from the current position (from 0 after Stop or the clip's end). A clip that
    // is not loaded is asked to load and sounds once loaded.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Playing and not paused.
    bool IsPlaying() const { return _state == State::Playing; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };
    // Called once per frame by the audio system.
    void Advance(double seconds);
    void StartVoice();
    void StopVoice();

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    bool _loop = false;
    bool _playOnAwake = false;
    double _time = 0.0;
    State _state = State::Stopped;
    int _voice = 0;
};

}  // namespace engine
