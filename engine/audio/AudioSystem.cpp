#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem() : _backend(std::make_unique<NullAudioBackend>()) {
    RegisterAudioLoaders();
}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::OpenDevice() {
    if (_device) {
        return true;
    }
    auto device = CreateSdlAudioBackend();
    if (!device) {
        return false;
    }
    _backend = std::move(device);
    _device = true;
    return true;
}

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

bool AudioSystem::HasDevice() const {
    return _device;
}

void AudioSystem::RequestLoad(std::shared_ptr<AudioClip> clip) {
    _loads.push_back(std::move(clip));
}

void AudioSystem::AddSource(AudioSource& source) {
    if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) {
        _sources.push_back(&source);
    }
}

void AudioSystem::RemoveSource(AudioSource& source) {
    std::erase(_sources, &source);
}

void AudioSystem::BeginFrame() {
    // Loads asked for during the last frame complete now.
    _loading.swap(_loads);
    for (const auto& weak : _loading) {
        if (auto clip = weak.lock()) {
            clip->CompleteLoad(_backend->PlaysSamples());
        }
    }
    _loading.clear();
    const double dt = Time::UnscaledDeltaTime();
    for (std::size_t i = 0; i < _sources.size(); ++i) {
        _sources[i]->Advance(dt);
    }
}

}  // namespace engine
