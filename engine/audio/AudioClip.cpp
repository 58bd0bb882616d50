/*
 * Carries a sound clip through its load states while the decoding itself happens elsewhere. A file
 * clip starts with only a path: CheckFile probes the file once, on first need, and LoadAudioData
 * marks the clip Loading and passes it to the audio system, which ends the load through one of the
 * two CompleteLoad functions. Failed is final here, since loading, unloading and completing all
 * leave a failed clip as it is.
 */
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
    clip->_fileChecked = false;
    return clip;
}

// Const because CheckFile and GetLength can discover the failure; the state and length it changes
// are mutable for that reason.
void AudioClip::Fail(const char* what, const std::string& error) const {
    Log::Warning(std::string(what) + _path.string() + ": " + error);
    _state = LoadState::Failed;
    _length = 0.0;
}

bool AudioClip::CheckFile() const {
    if (!_fileChecked && _state != LoadState::Failed) {
        // Set before the probe, so the file is probed once whatever the result. Clips made from
        // samples begin with the flag true and skip the probe.
        _fileChecked = true;
        std::string error;
        if (auto length = ProbeAudioLength(_path, error)) {
            _length = *length;
        } else {
            Fail("cannot read audio ", error);
        }
    }
    return _state != LoadState::Failed;
}

double AudioClip::GetLength() const {
    CheckFile();
    return _length;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, AudioSamples samples) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->_name = std::move(name);
    // The cast comes first to keep fractions of a second: 72000 values are 36000 stereo frames,
    // which gives 0.75 s.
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
    // Only this clip's reference is dropped; another holder of the shared samples keeps them
    // alive.
    _samples.reset();
    _state = LoadState::Unloaded;
    return true;
}

void AudioClip::CompleteLoad(std::optional<AudioSamples> samples, const std::string& error) {
    // A clip unloaded while its file was being decoded is no longer Loading, so the late result is
    // dropped here.
    if (_state != LoadState::Loading) {
        return;
    }
    if (!samples) {
        Fail("cannot load audio ", error);
        return;
    }
    _samples = std::make_shared<const AudioSamples>(std::move(*samples));
    _state = LoadState::Loaded;
}

void AudioClip::CompleteLoadWithoutDevice() {
    if (_state != LoadState::Loading) {
        return;
    }
    // Nothing plays the samples: they are not decoded, and the file is checked at its first use.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(_path, ec)) {
        Fail("cannot load audio ", "file not found");
        return;
    }
    _state = LoadState::Loaded;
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
