#pragma once

// Internal to the engine: where the audio sources' sound goes.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"

namespace engine {

// Plays voices as the audio sources command them. The sources keep their own positions (advanced
// by frame time), so the null backend and the device behave the same to the game.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // True when clips must be decoded for this backend to play them.
    virtual bool PlaysSamples() const = 0;
    // Starts (or restarts) a voice; returns its id (0: none could be had).
    virtual int Start(std::shared_ptr<const AudioSamples> samples, double startSeconds, bool loop,
                      float volume) = 0;
    // Starts a voice that plays the stream as its frames arrive (silence while it has none) until
    // stopped; returns its id (0: none could be had).
    virtual int StartStream(std::shared_ptr<AudioStream> stream, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetLoop(int voice, bool loop) = 0;
};

class NullAudioBackend : public AudioBackend {
public:
    bool PlaysSamples() const override { return false; }
    int Start(std::shared_ptr<const AudioSamples>, double, bool, float) override { return 0; }
    int StartStream(std::shared_ptr<AudioStream>, float) override { return 0; }
    void Stop(int) override {}
    void SetPaused(int, bool) override {}
    void SetVolume(int, float) override {}
    void SetLoop(int, bool) override {}
};

// The SDL audio device with the engine's own mixer; nullptr (and a logged warning) when there is
// no device.
std::unique_ptr<AudioBackend> CreateSdlAudioBackend();

}  // namespace engine
