#pragma once

// Internal to the engine: decoding WAV and OGG files into the mixing format.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class AudioFormat { Wav, OggVorbis };

// The file's length in seconds without decoding all of it (for Ogg Vorbis the headers and the
// first packet are decoded, so that a damaged stream is found even where nothing plays it);
// nullopt (with `error` set) when it is not a sound the engine reads. The format follows the
// file's extension.
std::optional<double> ProbeAudioLength(const std::filesystem::path& path, std::string& error);
// The whole file decoded to 48 kHz stereo 16-bit.
std::optional<AudioSamples> DecodeAudioFile(const std::filesystem::path& path, std::string& error);

// The same for a file's bytes (outside input: every length is checked against the bytes).
std::optional<double> ProbeAudio(std::span<const std::uint8_t> bytes, AudioFormat format,
                                 std::string& error);
std::optional<AudioSamples> DecodeAudio(std::span<const std::uint8_t> bytes, AudioFormat format,
                                        std::string& error);

}  // namespace engine
