/*
 * Carries clips through loading and sources through time, once per frame. RequestLoad only queues
 * a clip. BeginFrame then hands the queue to the decode worker, or completes it at once if the
 * backend plays no samples, collects finished decodings and finally advances the sources. Clips
 * are held weakly throughout, so a pending load never keeps one alive.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecodeWorker.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem() : _backend(std::make_unique<NullAudioBackend>()) {
    RegisterAudioLoaders();
}

// Defined here because the header only forward-declares the types its unique_ptrs delete.
AudioSystem::~AudioSystem() = default;

bool AudioSystem::OpenDevice() {
    if (_device) {
        return true;
    }
    // Held in a local first, so a failed open leaves the current backend in place.
    auto device = CreateSdlAudioBackend();
    if (!device) {
        return false;
    }
    _backend = std::move(device);
    _device = true;
    return true;
}

// _backend is never null, which Backend() relies on. HasDevice() turns false even for a backend
// that plays samples; BeginFrame asks PlaysSamples() instead.
void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    _device = false;
    _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

AudioBackend* AudioSystem::FindBackend() {
    if (!Engine::Exists()) {
        return nullptr;
    }
    auto* system = Engine::Current().FindSystem<AudioSystem>();
    return system != nullptr ? &system->Backend() : nullptr;
}

bool AudioSystem::FindMuted() {
    if (!Engine::Exists()) {
        return false;
    }
    const auto* system = Engine::Current().FindSystem<AudioSystem>();
    return system != nullptr && system->IsMuted();
}

bool AudioSystem::HasDevice() const {
    return _device;
}

void AudioSystem::RequestLoad(std::shared_ptr<AudioClip> clip) {
    _loads.push_back(std::move(clip));
}

// Does nothing for a clip still queued, whose job number is 0 until BeginFrame assigns one.
void AudioSystem::Hurry(const AudioClip& clip) {
    if (_decoder && clip._decodeJob != 0) {
        _decoder->Prioritize(clip._decodeJob);
    }
}

// Sources are kept as raw pointers, so each must be removed before it is destroyed.
void AudioSystem::AddSource(AudioSource& source) {
    if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) {
        _sources.push_back(&source);
    }
}

void AudioSystem::RemoveSource(AudioSource& source) {
    std::erase(_sources, &source);
}

void AudioSystem::BeginFrame() {
    // Loads asked for during the last frame go to the decoder (or, without a device, complete).
    _loading.swap(_loads);
    // Requests made during this loop land in _loads, not in the list being walked, and wait for
    // the next frame.
    for (const auto& weak : _loading) {
        auto clip = weak.lock();
        if (!clip || clip->GetLoadState() != AudioClip::LoadState::Loading) {
            continue;
        }
        if (!_backend->PlaysSamples()) {
            clip->CompleteLoadWithoutDevice();
            continue;
        }
        if (!_decoder) {
            _decoder = std::make_unique<AudioDecodeWorker>();
        }
        // Incremented first, so numbers start at 1 and 0 can mean no job.
        clip->_decodeJob = ++_lastJob;
        _decoding.emplace(clip->_decodeJob, clip);
        _decoder->Request(clip->_decodeJob, clip->_path);
    }
    _loading.clear();
    if (_decoder) {
        for (AudioDecodeWorker::Result& done : _decoder->TakeFinished()) {
            const auto it = _decoding.find(done.job);
            if (it == _decoding.end()) {
                continue;
            }
            const auto clip = it->second.lock();
            // If the clip was requested again as job 7, a late result for job 5 is dropped here
            // and 7 stays pending.
            _decoding.erase(it);
            // A clip unloaded (or loaded again) meanwhile has moved on from this job.
            if (clip && clip->_decodeJob == done.job) {
                clip->_decodeJob = 0;
                clip->CompleteLoad(std::move(done.samples), done.error);
            }
        }
    }
    const double dt = Time::UnscaledDeltaTime();
    // Indexed because a source added during Advance may reallocate the vector.
    for (std::size_t i = 0; i < _sources.size(); ++i) {
        _sources[i]->Advance(dt);
    }
}

}  // namespace engine
