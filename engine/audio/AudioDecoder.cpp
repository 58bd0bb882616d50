#include "engine/audio/AudioDecoder.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/StringUtil.h"

namespace engine {
namespace {

bool IsOgg(const std::filesystem::path& path) {
    return ToLowerAscii(path.extension().string()) == ".ogg";
}

// Converts raw PCM of any SDL format to the mixing format (the whole buffer at once, so that
// nothing stays behind in a resampler's history).
std::optional<AudioSamples> Convert(SDL_AudioFormat format, int channels, int rate,
                                    const Uint8* data, std::size_t bytes, std::string& error) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                          AudioSamples::Channels, AudioSamples::Rate) < 0) {
        error = std::string("unsupported sample format: ") + SDL_GetError();
        return std::nullopt;
    }
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    bytes -= bytes % static_cast<std::size_t>(std::max(1, frameBytes));
    if (bytes > static_cast<std::size_t>(INT32_MAX / std::max(1, cvt.len_mult))) {
        error = "the sound is too long";
        return std::nullopt;
    }
    std::vector<Uint8> buffer(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(buffer.data(), data, bytes);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
        error = SDL_GetError();
        return std::nullopt;
    }
    const std::size_t outBytes = cvt.needed != 0 ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
    AudioSamples out;
    out.data.resize(outBytes / sizeof(std::int16_t));
    std::memcpy(out.data.data(), buffer.data(), out.data.size() * sizeof(std::int16_t));
    out.data.resize(out.data.size() - out.data.size() % AudioSamples::Channels);
    return out;
}

struct VorbisFile {
    OggVorbis_File file;
    bool open = false;
    ~VorbisFile() {
        if (open) {
            ov_clear(&file);
        }
    }
};

bool OpenVorbis(const std::filesystem::path& path, VorbisFile& vf, std::string& error) {
    const int rc = ov_fopen(path.string().c_str(), &vf.file);
    if (rc != 0) {
        error =
            rc == OV_ENOTVORBIS ? "not an Ogg Vorbis file" : "cannot read the Ogg Vorbis stream";
        return false;
    }
    vf.open = true;
    const vorbis_info* info = ov_info(&vf.file, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 8 || info->rate < 1000 ||
        info->rate > 384000) {
        error = "unsupported Ogg Vorbis stream";
        return false;
    }
    return true;
}

// A WAV file as SDL loads it; the samples are freed with it.
struct WavFile {
    SDL_AudioSpec audioSpec{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    WavFile() = default;
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;
    ~WavFile() {
        if (buffer != nullptr) {
            SDL_FreeWAV(buffer);
        }
    }
};

bool LoadWav(const std::filesystem::path& path, WavFile& wav, std::string& error) {
    if (SDL_LoadWAV(path.string().c_str(), &wav.audioSpec, &wav.buffer, &wav.bytes) == nullptr) {
        wav.buffer = nullptr;
        error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace

std::optional<double> ProbeAudioLength(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "file not found";
        return std::nullopt;
    }
    if (IsOgg(path)) {
        VorbisFile vf;
        if (!OpenVorbis(path, vf, error)) {
            return std::nullopt;
        }
        const double length = ov_time_total(&vf.file, -1);
        if (length < 0.0) {
            error = "the Ogg Vorbis stream has no length";
            return std::nullopt;
        }
        // The headers alone can be whole in a file whose audio is not: decode the first packet.
        char first[4096];
        int section = 0;
        const long got = ov_read(&vf.file, first, sizeof first, 0, 2, 1, &section);
        if (got < 0) {
            error = "the Ogg Vorbis stream is damaged";
            return std::nullopt;
        }
        if (got == 0) {
            error = "the Ogg Vorbis stream has no audio";
            return std::nullopt;
        }
        return length;
    }
    WavFile wav;
    if (!LoadWav(path, wav, error)) {
        return std::nullopt;
    }
    const int frameBytes = SDL_AUDIO_BITSIZE(wav.audioSpec.format) / 8 * wav.audioSpec.channels;
    if (frameBytes <= 0 || wav.audioSpec.freq <= 0) {
        error = "unsupported WAV format";
        return std::nullopt;
    }
    return static_cast<double>(wav.bytes / static_cast<Uint32>(frameBytes)) / wav.audioSpec.freq;
}

std::optional<AudioSamples> DecodeAudioFile(const std::filesystem::path& path, std::string& error) {
    if (IsOgg(path)) {
        VorbisFile vf;
        if (!OpenVorbis(path, vf, error)) {
            return std::nullopt;
        }
        const vorbis_info* info = ov_info(&vf.file, -1);
        std::vector<Uint8> pcm;
        char chunk[16384];
        int section = 0;
        for (;;) {
            const long got = ov_read(&vf.file, chunk, sizeof chunk, 0, 2, 1, &section);
            if (got == 0) {
                break;
            }
            if (got < 0) {
                error = "the Ogg Vorbis stream is damaged";
                return std::nullopt;
            }
            pcm.insert(pcm.end(), chunk, chunk + got);
        }
        return Convert(AUDIO_S16LSB, info->channels, static_cast<int>(info->rate), pcm.data(),
                       pcm.size(), error);
    }
    WavFile wav;
    if (!LoadWav(path, wav, error)) {
        return std::nullopt;
    }
    return Convert(wav.audioSpec.format, wav.audioSpec.channels, wav.audioSpec.freq, wav.buffer,
                   wav.bytes, error);
}

}  // namespace engine
