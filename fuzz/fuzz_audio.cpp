// Sound files (Ogg Vorbis and WAV) as the clips' decoder reads them: whatever the bytes, probing
// and decoding fail cleanly or agree on the length.
#include "FuzzInput.h"
#include "engine/audio/AudioDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the format, so that one corpus reaches both readers.
    const auto format =
        (data[0] & 1) != 0 ? engine::AudioFormat::OggVorbis : engine::AudioFormat::Wav;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    std::string error;
    const auto length = engine::ProbeAudio(bytes, format, error);
    fuzz::Check(length.has_value() || !error.empty(), "a refusal says why");
    // Long claims are not decoded here: their size is bounded by the decoder, not by the input.
    if (!length || *length > 0.6) {
        return 0;
    }
    fuzz::Check(*length >= 0.0, "lengths are not negative");
    error.clear();
    const auto samples = engine::DecodeAudio(bytes, format, error);
    fuzz::Check(samples.has_value() || !error.empty(), "a refusal says why");
    if (samples) {
        const double seconds = static_cast<double>(samples->Frames()) / engine::AudioSamples::Rate;
        fuzz::Check(seconds <= *length + 0.25, "no more sound than the file says it holds");
        fuzz::Check(samples->data.size() % engine::AudioSamples::Channels == 0, "whole frames");
    }
    return 0;
}
