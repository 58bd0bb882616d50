#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& path,
                                               std::string name) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->_name = std::move(name);
    clip->_path = path;
    clip->_fromFile = true;
    std::string error;
    if (auto length = ProbeAudioLength(path, error)) {
        clip->_length = *length;
    } else {
        Log::Warning("cannot read audio " + path.string() + ": " + error);
        clip->_state = LoadState::Failed;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, AudioSamples samples) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->_name = std::move(name);
    clip->_length = static_cast<double>(samples.Frames()) / AudioSamples::Rate;
    clip->_samples = std::make_shared<const AudioSamples>(std::move(samples));
    clip->_state = LoadState::Loaded;
    return clip;
}

bool AudioClip::LoadAudioData() {
    if (_state == LoadState::Failed) {
        return false;
    }
    if (_state == LoadState::Unloaded) {
        _state = LoadState::Loading;
        if (Engine::Exists()) {
            Engine::Current().GetSystem<AudioSystem>().RequestLoad(shared_from_this());
        }
    }
    return true;
}

bool AudioClip::UnloadAudioData() {
    if (!_fromFile || _state == LoadState::Failed) {
        return false;  // generated clips have no file to reload from
    }
    _samples.reset();
    _state = LoadState::Unloaded;
    return true;
}

void AudioClip::CompleteLoad(bool decodeSamples) {
    if (_state != LoadState::Loading) {
        return;
    }
    std::string error;
    if (decodeSamples) {
        auto samples = DecodeAudioFile(_path, error);
        if (samples) {
            _samples = std::make_shared<const AudioSamples>(std::move(*samples));
            _state = LoadState::Loaded;
            return;
        }
    } else if (ProbeAudioLength(_path, error)) {
        _state = LoadState::Loaded;  // no device: the data is checked but not kept
        return;
    }
    Log::Warning("cannot load audio " + _path.string() + ": " + error);
    _state = LoadState::Failed;
}

void RegisterAudioLoaders() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg"}, [](const ResourceFile& f) {
        return AudioClip::FromFile(f.path, f.name);
    });
}

}  // namespace engine
