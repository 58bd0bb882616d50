#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded sound in the engine's mixing format: interleaved stereo 16-bit at 48 kHz.
struct AudioSamples {
    static constexpr int Rate = 48000;
    static constexpr int Channels = 2;
    std::vector<std::int16_t> data;
    std::size_t Frames() const { return data.size() / Channels; }
};

// A sound resource (WAV or OGG under the resource root; Resources::Load<AudioClip>("SE/Se_Jump")).
// Its name and length are known when it is loaded as a resource; its sample data is loaded and
// unloaded separately. LoadAudioData() only asks: the audio system decodes at the start of the
// next frame, and the state moves from Loading to Loaded, or to Failed (with a warning naming
// the file) when the file is missing or cannot be decoded.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    enum class LoadState { Unloaded, Loading, Loaded, Failed };

    // A clip read from a file; its length is read from the file now (Failed if it cannot be).
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& path, std::string name);
    // A clip made from samples (generated sounds, tests); Loaded at once.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, AudioSamples samples);

    const std::string& GetName() const { return _name; }
    // Seconds; 0 when unknown (a failed clip).
    double GetLength() const { return _length; }
    LoadState GetLoadState() const { return _state; }

    // Asks for the sample data; false when the clip has failed. Loading an already loaded or
    // loading clip does nothing.
    bool LoadAudioData();
    // Frees the sample data (the clip can be loaded again).
    bool UnloadAudioData();

    // The decoded samples while loaded with a device that plays them (nullptr otherwise).
    std::shared_ptr<const AudioSamples> Samples() const { return _samples; }

private:
    friend class AudioSystem;
    AudioClip() = default;
    // Decodes now (the audio system calls this for clips that are Loading).
    void CompleteLoad(bool decodeSamples);

    std::string _name;
    std::filesystem::path _path;
    double _length = 0.0;
    LoadState _state = LoadState::Unloaded;
    bool _fromFile = false;
    std::shared_ptr<const AudioSamples> _samples;
};

// Registers the AudioClip loader (.wav, .ogg) with Resources (idempotent).
void RegisterAudioLoaders();

}  // namespace engine
