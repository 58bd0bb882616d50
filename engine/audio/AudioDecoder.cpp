/*
 * Turns the bytes of a WAV or Ogg Vorbis file into a length in seconds or into samples in the
 * mixing format. The path functions read the file under a size cap, choose the format from the
 * extension and pass the bytes on to ProbeAudio or DecodeAudio. Both of these open the data
 * through the same helpers, OpenVorbis or LoadWav, so they refuse the same bad headers with the
 * same messages. Decoded PCM then goes through Convert, and a failure comes back as nullopt with
 * the error text set.
 */
#include "engine/audio/AudioDecoder.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/FileBytes.h"
#include "engine/core/StringUtil.h"

namespace engine {
namespace {

// Larger files are refused rather than read: the game's longest clip is well under a megabyte.
constexpr std::uintmax_t MaxFileBytes = 64u << 20;
// Nor is more decoded than ten minutes of sound, whatever a stream claims.
constexpr std::size_t MaxDecodedBytes = std::size_t{10} * 60 * 384000 * 2 * 2;

// Every extension other than .ogg, in either letter case, counts as WAV; a file that is neither is
// then refused by the header check in WavChunksFit.
AudioFormat FormatOf(const std::filesystem::path& path) {
    return ToLowerAscii(path.extension().string()) == ".ogg" ? AudioFormat::OggVorbis
                                                             : AudioFormat::Wav;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path,
                                                  std::string& error) {
    FileBytesError why{};
    auto bytes = ReadFileBytes(path, MaxFileBytes, why);
    if (!bytes) {
        error = why == FileBytesError::NotFound   ? "file not found"
                : why == FileBytesError::TooLarge ? "the file is too large for a sound"
                                                  : "cannot read the file";
    }
    return bytes;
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
    // Drops a partial frame at the end, since the converter works on whole frames: with 4-byte
    // frames, 1003 bytes become 1000. The max keeps the divisor above zero.
    bytes -= bytes % static_cast<std::size_t>(std::max(1, frameBytes));
    // SDL converts in place and may need len_mult times the input on the way, so the buffer is
    // allocated at that size. Dividing the limit instead of multiplying the size keeps both the
    // product and the int length below from overflowing.
    if (bytes > static_cast<std::size_t>(INT32_MAX / std::max(1, cvt.len_mult))) {
        error = "the sound is too long";
        return std::nullopt;
    }
    std::vector<Uint8> buffer(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    if (bytes > 0) {
        std::memcpy(buffer.data(), data, bytes);
    }
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed != 0 && bytes > 0 && SDL_ConvertAudio(&cvt) != 0) {
        error = SDL_GetError();
        return std::nullopt;
    }
    // After a conversion len_cvt holds the size of the result, which differs from the input size.
    // When none was needed the input already is in the mixing format and its own size stands.
    const std::size_t outBytes = cvt.needed != 0 ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
    AudioSamples out;
    out.data.resize(outBytes / sizeof(std::int16_t));
    if (!out.data.empty()) {
        std::memcpy(out.data.data(), buffer.data(), out.data.size() * sizeof(std::int16_t));
    }
    // Leaves whole stereo pairs only, so that the sample count always matches Frames().
    out.data.resize(out.data.size() - out.data.size() % AudioSamples::Channels);
    return out;
}

// An Ogg Vorbis stream read from memory.
struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;

    // Follows the contract of fread, as vorbisfile expects: the result counts whole items, and 0
    // means the end of the data. With 10 bytes left, a request for 4096 items of size 1 copies 10
    // and returns 10.
    static std::size_t Read(void* out, std::size_t size, std::size_t count, void* self) {
        auto& r = *static_cast<MemoryReader*>(self);
        if (size == 0) {
            return 0;
        }
        const std::size_t n = std::min(count, (r.bytes.size() - r.position) / size);
        if (n > 0) {
            std::memcpy(out, r.bytes.data() + r.position, n * size);
        }
        r.position += n * size;
        return n;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        auto& r = *static_cast<MemoryReader*>(self);
        const auto size = static_cast<ogg_int64_t>(r.bytes.size());
        ogg_int64_t base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r.position)
                                                : size;
        // Compares the offset with the room on each side of the base before adding, so the sum
        // cannot overflow. In 100 bytes, SEEK_END with -20 gives position 80, while +1 is refused
        // and leaves the position unchanged. Position 100, the very end, is allowed.
        if (offset < -base || offset > size - base) {
            return -1;
        }
        r.position = static_cast<std::size_t>(base + offset);
        return 0;
    }
    static long Tell(void* self) {
        return static_cast<long>(static_cast<MemoryReader*>(self)->position);
    }
};

// Keeps the reader and the decoder state together because vorbisfile holds a pointer to the
// reader. Once opened, the object must stay at its address, and the bytes it views must outlive
// it.
struct VorbisStream {
    MemoryReader reader;
    OggVorbis_File file;
    bool open = false;
    ~VorbisStream() {
        if (open) {
            ov_clear(&file);
        }
    }
};

bool FitsInMemory(std::span<const std::uint8_t> bytes, std::string& error) {
    // Checked here as well as in ReadFile, because ProbeAudio and DecodeAudio can be given bytes
    // that did not come through it.
    if (bytes.size() > MaxFileBytes) {
        error = "the file is too large for a sound";
        return false;
    }
    return true;
}

bool OpenVorbis(std::span<const std::uint8_t> bytes, VorbisStream& vs, std::string& error) {
    if (!FitsInMemory(bytes, error)) {
        return false;
    }
    vs.reader.bytes = bytes;
    // The close callback is null because the reader only views the caller's bytes and has nothing
    // to release.
    const ov_callbacks callbacks{&MemoryReader::Read, &MemoryReader::Seek, nullptr,
                                 &MemoryReader::Tell};
    const int rc = ov_open_callbacks(&vs.reader, &vs.file, nullptr, 0, callbacks);
    if (rc != 0) {
        switch (rc) {
            case OV_ENOTVORBIS:
                error = "not an Ogg Vorbis file, or cut short in its headers";
                break;
            case OV_EBADHEADER:
                error = "the Ogg Vorbis headers are damaged";
                break;
            case OV_EVERSION:
                error = "an unsupported Vorbis version";
                break;
            default:
                error = "cannot read the Ogg Vorbis stream";
        }
        return false;
    }
    // Set before the format check, so that a stream refused below is still cleared by the
    // destructor. After a failed open it stays false, as vorbisfile has then already cleaned up.
    vs.open = true;
    const vorbis_info* info = ov_info(&vs.file, -1);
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
    // A copy would free the same SDL buffer twice.
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;
    ~WavFile() {
        if (buffer != nullptr) {
            SDL_FreeWAV(buffer);
        }
    }
};

// Builds the value byte by byte, so it does not depend on the host's byte order. The caller must
// make sure that four bytes exist from the given position.
std::uint32_t ReadLe32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// SDL allocates what a chunk's header claims before it reads: every chunk must fit in the file.
bool WavChunksFit(std::span<const std::uint8_t> bytes, std::string& error) {
    if (!FitsInMemory(bytes, error)) {
        return false;
    }
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t length = ReadLe32(bytes, at + 4);
        // The loop condition guarantees that the 8-byte header fits, so this subtraction cannot
        // wrap below zero.
        if (length > bytes.size() - at - 8) {
            error = "the WAV file is cut short or damaged";
            return false;
        }
        // RIFF pads chunks of odd length to an even size: a length of 5 advances by 8 + 5 + 1 = 14
        // bytes, a length of 16 by 24.
        at += 8 + std::size_t{length} + (length & 1u);
    }
    return true;
}

bool LoadWav(std::span<const std::uint8_t> bytes, WavFile& wav, std::string& error) {
    if (!WavChunksFit(bytes, error)) {
        return false;
    }
    // The cast to int is within range because WavChunksFit has already held the size to
    // MaxFileBytes, 67,108,864. The 1 passed to SDL_LoadWAV_RW makes SDL close the stream, on
    // failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr ||
        SDL_LoadWAV_RW(rw, 1, &wav.audioSpec, &wav.buffer, &wav.bytes) == nullptr) {
        // Leaves the destructor nothing to free after a failed load.
        wav.buffer = nullptr;
        error = SDL_GetError();
        return false;
    }
    const int frameBytes = SDL_AUDIO_BITSIZE(wav.audioSpec.format) / 8 * wav.audioSpec.channels;
    // Callers divide by both values, so a successful load promises that they are positive.
    if (frameBytes <= 0 || wav.audioSpec.freq <= 0) {
        error = "unsupported WAV format";
        return false;
    }
    return true;
}

}  // namespace

std::optional<double> ProbeAudio(std::span<const std::uint8_t> bytes, AudioFormat format,
                                 std::string& error) {
    if (format == AudioFormat::OggVorbis) {
        VorbisStream vs;
        if (!OpenVorbis(bytes, vs, error)) {
            return std::nullopt;
        }
        // The total is negative when vorbisfile cannot determine it.
        const double length = ov_time_total(&vs.file, -1);
        if (length < 0.0) {
            error = "the Ogg Vorbis stream has no length";
            return std::nullopt;
        }
        // The headers alone can be whole in a file whose audio is not: decode the first packet.
        char first[4096];
        int section = 0;
        const long got = ov_read(&vs.file, first, sizeof first, 0, 2, 1, &section);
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
    if (!LoadWav(bytes, wav, error)) {
        return std::nullopt;
    }
    const int frameBytes = SDL_AUDIO_BITSIZE(wav.audioSpec.format) / 8 * wav.audioSpec.channels;
    // The first division is between integers, so a partial last frame is not counted: 88202 bytes
    // of 4-byte frames are 22050 frames, which at 44100 Hz gives 0.5 s.
    return static_cast<double>(wav.bytes / static_cast<Uint32>(frameBytes)) / wav.audioSpec.freq;
}

std::optional<AudioSamples> DecodeAudio(std::span<const std::uint8_t> bytes, AudioFormat format,
                                        std::string& error) {
    if (format == AudioFormat::OggVorbis) {
        VorbisStream vs;
        if (!OpenVorbis(bytes, vs, error)) {
            return std::nullopt;
        }
        const vorbis_info* info = ov_info(&vs.file, -1);
        // The stream says how long it is; more than that (or an absurd claim) is not decoded.
        const ogg_int64_t declared = ov_pcm_total(&vs.file, -1);
        const std::size_t frameBytes = static_cast<std::size_t>(info->channels) * 2;
        // Dividing the limit avoids overflow in the multiplication that follows. For stereo the
        // frame is 4 bytes, so at most 921,600,000 / 4 = 230,400,000 frames pass, and the reserve
        // below stays within the limit.
        if (declared < 0 || static_cast<std::uint64_t>(declared) > MaxDecodedBytes / frameBytes) {
            error = "the sound is too long";
            return std::nullopt;
        }
        const std::size_t expected = static_cast<std::size_t>(declared) * frameBytes;
        std::vector<Uint8> pcm;
        pcm.reserve(expected);
        char chunk[16384];
        int section = 0;
        for (;;) {
            // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples, which must
            // agree with the AUDIO_S16LSB given to Convert.
            const long got = ov_read(&vs.file, chunk, sizeof chunk, 0, 2, 1, &section);
            if (got == 0) {
                break;
            }
            if (got < 0) {
                error = "the Ogg Vorbis stream is damaged";
                return std::nullopt;
            }
            // A stream whose format changes midway (a chained file) is not one sound.
            const vorbis_info* now = ov_info(&vs.file, section);
            if (now == nullptr || now->channels != info->channels || now->rate != info->rate) {
                error = "the Ogg Vorbis stream changes its format";
                return std::nullopt;
            }
            // One chunk beyond the declared length is tolerated; past that the decode stops, so
            // the declared length also bounds the memory used.
            if (pcm.size() + static_cast<std::size_t>(got) > expected + sizeof chunk) {
                error = "the Ogg Vorbis stream is longer than it says";
                return std::nullopt;
            }
            pcm.insert(pcm.end(), chunk, chunk + got);
        }
        if (pcm.empty()) {
            error = "the Ogg Vorbis stream has no audio";  // as the probe finds it
            return std::nullopt;
        }
        return Convert(AUDIO_S16LSB, info->channels, static_cast<int>(info->rate), pcm.data(),
                       pcm.size(), error);
    }
    WavFile wav;
    if (!LoadWav(bytes, wav, error)) {
        return std::nullopt;
    }
    return Convert(wav.audioSpec.format, wav.audioSpec.channels, wav.audioSpec.freq, wav.buffer,
                   wav.bytes, error);
}

std::optional<double> ProbeAudioLength(const std::filesystem::path& path, std::string& error) {
    const auto bytes = ReadFile(path, error);
    return bytes ? ProbeAudio(*bytes, FormatOf(path), error) : std::nullopt;
}

std::optional<AudioSamples> DecodeAudioFile(const std::filesystem::path& path, std::string& error) {
    const auto bytes = ReadFile(path, error);
    return bytes ? DecodeAudio(*bytes, FormatOf(path), error) : std::nullopt;
}

}  // namespace engine
