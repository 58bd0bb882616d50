#pragma once

// Internal to the engine: decoding WAV and OGG files into the mixing format.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// The file's length in seconds without decoding all of it (for Ogg Vorbis the headers and the
// first packet are decoded, so that a damaged stream is found even where nothing plays it);
// nullopt (with `error` set) when it is not a sound the engine reads.
std::optional<double> ProbeAudioLength(const std::filesystem::path& path, std::string& error);
// The whole file decoded to 48 kHz stereo 16-bit.
std::optional<AudioSamples> DecodeAudioFile(const std::filesystem::path& path, std::string& error);

}  // namespace engine
