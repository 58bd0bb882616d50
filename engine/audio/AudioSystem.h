#pragma once

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class AudioBackend;
class AudioClip;
class AudioSource;

// Advances the audio sources with real frame time and completes clip load requests, at the start
// of each frame. Headless runs (and machines without a sound device) use the null backend, in
// which nothing sounds but positions, ends and loops behave the same.
class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;
    void BeginFrame() override;

    // Opens the sound device (windowed runs call this once); false keeps the null backend.
    bool OpenDevice();
    bool HasDevice() const;
    AudioBackend& Backend() { return *_backend; }
    // Plays through `backend` from now on (tests record what would sound); nullptr restores the
    // null backend.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The running engine's backend, if it has an audio system.
    static AudioBackend* FindBackend();

    void RequestLoad(std::shared_ptr<AudioClip> clip);
    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);

private:
    std::unique_ptr<AudioBackend> _backend;
    bool _device = false;
    std::vector<AudioSource*> _sources;
    std::vector<std::weak_ptr<AudioClip>> _loads;
    std::vector<std::weak_ptr<AudioClip>> _loading;
};

}  // namespace engine
