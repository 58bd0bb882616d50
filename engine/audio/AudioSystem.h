#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class AudioBackend;
class AudioClip;
class AudioDecodeWorker;
class AudioSource;

// Advances the audio sources with real frame time and completes clip load requests, at the start
// of each frame: with a device, clips are decoded on a thread of their own and become Loaded at
// the start of the first frame after their samples are ready. Headless runs (and machines without a
// sound device) use the null backend, in which nothing sounds but positions, ends and loops behave
// the same.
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

    // The game's sound switch for sound that plays outside its audio sources (a video's): while
    // muted, that sound plays silent.
    void SetMuted(bool muted) { _muted = muted; }
    bool IsMuted() const { return _muted; }
    // Whether the running engine's sound is muted (false without an audio system).
    static bool FindMuted();

    void RequestLoad(std::shared_ptr<AudioClip> clip);
    // A source waits to play the clip: its decoding goes before the other clips'.
    void Hurry(const AudioClip& clip);
    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);

private:
    std::unique_ptr<AudioBackend> _backend;
    bool _device = false;
    bool _muted = false;
    std::vector<AudioSource*> _sources;
    std::vector<std::weak_ptr<AudioClip>> _loads;
    std::vector<std::weak_ptr<AudioClip>> _loading;
    std::unique_ptr<AudioDecodeWorker> _decoder;  // made with the first clip it decodes
    std::unordered_map<std::uint64_t, std::weak_ptr<AudioClip>> _decoding;  // by job
    std::uint64_t _lastJob = 0;
};

}  // namespace engine
