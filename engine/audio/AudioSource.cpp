/*
 * Keeps a source's own clock, its play state and a backend voice in step, where voice 0 means
 * there is none. Play starts a voice if the samples are there; otherwise Advance, run once per
 * frame, starts it when they arrive. Advance also moves the clock, and the clock rather than the
 * voice decides when a clip ends, so playback runs its course without a backend too.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

AudioBackend* BackendIfAny() {
    return AudioSystem::FindBackend();
}

}  // namespace

void AudioSource::Awake() {
    if (_playOnAwake) {
        Play();
    }
}

void AudioSource::OnEnable() {
    Engine::Current().GetSystem<AudioSystem>().AddSource(*this);
}

void AudioSource::OnDisable() {
    Stop();
    if (auto* system = Engine::Current().FindSystem<AudioSystem>()) {
        system->RemoveSource(*this);
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip != _clip) {
        Stop();
        _clip = std::move(clip);
    }
}

void AudioSource::SetVolume(float volume) {
    if (std::isnan(volume)) {
        return;
    }
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioBackend* backend = BackendIfAny(); backend != nullptr && _voice != 0) {
        backend->SetVolume(_voice, _volume);
    }
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (AudioBackend* backend = BackendIfAny(); backend != nullptr && _voice != 0) {
        backend->SetLoop(_voice, _loop);
    }
}

void AudioSource::SetTime(float seconds) {
    if (std::isnan(seconds)) {
        return;  // a NaN position would never reach the clip's end
    }
    // The start needs no length (which may have to be read from the file).
    const double length = _clip && seconds > 0.0f ? _clip->GetLength() : 0.0;
    // With no clip, or one that has failed, the length is 0 and so is the position.
    _time = std::clamp(static_cast<double>(seconds), 0.0, length);
    // A paused source gets a new voice as well, which StartVoice pauses again, so seeking does not
    // resume it.
    if (_state != State::Stopped && _voice != 0) {
        StartVoice();  // seek: restart the voice at the new position
    }
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    if (!_clip || !_clip->CheckFile()) {
        return;  // no clip, or a file that is not a sound (the first play found it, and warned)
    }
    if (_clip->GetLoadState() == AudioClip::LoadState::Unloaded) {
        _clip->LoadAudioData();
    }
    if (_clip->GetLoadState() == AudioClip::LoadState::Failed) {
        return;
    }
    if (_clip->GetLoadState() == AudioClip::LoadState::Loading) {
        if (auto* system = Engine::Current().FindSystem<AudioSystem>()) {
            system->Hurry(*_clip);
        }
    }
    // Set before StartVoice, which reads the state: a source that was still Paused would have its
    // new voice paused at once. The position is kept, so Play on a paused source continues from
    // there.
    _state = State::Playing;
    StartVoice();
}

void AudioSource::Stop() {
    StopVoice();
    _state = State::Stopped;
    _time = 0.0;
}

void AudioSource::Pause() {
    if (_state != State::Playing) {
        return;
    }
    _state = State::Paused;
    if (AudioBackend* backend = BackendIfAny(); backend != nullptr && _voice != 0) {
        backend->SetPaused(_voice, true);
    }
}

void AudioSource::UnPause() {
    if (_state != State::Paused) {
        return;
    }
    _state = State::Playing;
    if (AudioBackend* backend = BackendIfAny(); backend != nullptr && _voice != 0) {
        backend->SetPaused(_voice, false);
    }
}

void AudioSource::StartVoice() {
    // Ends the previous voice first, so that a seek or a second Play does not leave two sounding.
    StopVoice();
    AudioBackend* backend = BackendIfAny();
    // Without samples the voice stays 0, which is what makes Advance try again.
    if (backend == nullptr || !_clip || !_clip->Samples()) {
        return;
    }
    _voice = backend->Start(_clip->Samples(), _time, _loop, _volume);
    if (_voice != 0 && _state == State::Paused) {
        backend->SetPaused(_voice, true);
    }
}

void AudioSource::StopVoice() {
    if (_voice != 0) {
        if (AudioBackend* backend = BackendIfAny()) {
            backend->Stop(_voice);
        }
        _voice = 0;
    }
}

void AudioSource::Advance(double seconds) {
    if (_state != State::Playing || !_clip) {
        return;
    }
    const AudioClip::LoadState load = _clip->GetLoadState();
    // The clock stands still during the load, so the sound begins at the chosen position and not
    // partway in.
    if (load == AudioClip::LoadState::Loading) {
        return;  // sounds once loaded
    }
    if (load == AudioClip::LoadState::Failed) {
        Stop();
        return;
    }
    // Unloading the data of a playing clip leaves the source as it is (a voice already playing
    // keeps its samples until it ends).
    if (_voice == 0 && _clip->Samples()) {
        StartVoice();
    }
    const double length = _clip->GetLength();
    _time += seconds;
    if (_time >= length) {
        if (_loop && length > 0.0) {
            // The remainder carries the overshoot into the next round: in a 2.0 s clip, 1.9 + 0.25
            // = 2.15 becomes 0.15. It also holds for a frame longer than the clip. A looping clip
            // of length 0 takes the other branch and stops.
            _time = std::fmod(_time, length);
        } else {
            Stop();
        }
    }
}

}  // namespace engine
