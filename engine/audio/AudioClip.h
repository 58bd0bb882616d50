#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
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
// Its name is known when it is loaded as a resource; its length, and whether the file is a sound
// the engine reads, are read from the file at its first use (GetLength, or the first play), so
// that loading every clip of a folder reads nothing. Its sample data is loaded and unloaded
// separately. LoadAudioData() only asks: at the start of the next frame the audio system hands the
// file to its decoder, a thread of its own, when a device plays the sound (the state moves from
// Loading to Loaded when the samples are ready), and without a device only checks that the file
// is there. A file that is missing, cannot be decoded or turns out not to be a sound at its first
// use moves the clip to Failed, with a warning naming the file.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    enum class LoadState { Unloaded, Loading, Loaded, Failed };

    // A clip of a file; nothing is read yet.
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& path, std::string name);
    // A clip made from samples (generated sounds, tests); Loaded at once.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, AudioSamples samples);

    const std::string& GetName() const { return _name; }
    // Seconds (the file's headers are read at the first call); 0 when unknown (a failed clip).
    double GetLength() const;
    LoadState GetLoadState() const { return _state; }
    // Reads the file's headers if they have not been read yet; false when the clip has failed.
    bool CheckFile() const;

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
    // The end of a load (the audio system calls these for clips that are Loading): with the
    // decoder's samples, or its error; or without a device, which needs only the file to be there.
    void CompleteLoad(std::optional<AudioSamples> samples, const std::string& error);
    void CompleteLoadWithoutDevice();
    void Fail(const char* what, const std::string& error) const;

    std::string _name;
    std::filesystem::path _path;
    mutable double _length = 0.0;
    mutable LoadState _state = LoadState::Unloaded;
    mutable bool _fileChecked = true;  // false until a file clip's headers have been read
    bool _fromFile = false;
    std::uint64_t _decodeJob = 0;  // the decoder's job for the load under way
    std::shared_ptr<const AudioSamples> _samples;
};

// Registers the AudioClip loader (.wav, .ogg) with Resources (idempotent).
void RegisterAudioLoaders();

}  // namespace engine
