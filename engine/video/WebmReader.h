#pragma once

// Internal to the engine: reading and decoding WebM files (FFmpeg's libraries underneath).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/video/MediaSource.h"

namespace engine {

// What a WebM file holds, as its header tells.
struct WebmInfo {
    int width = 0;
    int height = 0;
    double frameRate = 0.0;  // frames a second
    double length = 0.0;     // seconds; 0 when the file does not say
    bool hasSound = false;
};

// What a file may ask for before it is refused: outside input must not make the engine allocate
// or work without bound.
struct WebmLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
    double maxLength = 30.0 * 60.0;
    unsigned maxStreams = 8;
};

// Reads a WebM (Matroska) file with VP8 or VP9 pictures and, optionally, Vorbis or Opus sound,
// one decoded picture or piece of sound at a time. Nothing but the Matroska reader and those four
// decoders is ever used, and the bytes come from the MediaSource only (no URL is ever opened).
// Not thread-safe; one thread at a time may use a reader.
class WebmReader {
public:
    enum class Result { Picture, Sound, End, Failed };

    // nullptr with `error` set when the bytes are not a WebM file the engine plays. Sound is
    // decoded only when `decodeSound` is set.
    static std::unique_ptr<WebmReader> Open(std::unique_ptr<MediaSource> source, bool decodeSound,
                                            std::string& error, const WebmLimits& limits = {});
    ~WebmReader();
    WebmReader(const WebmReader&) = delete;
    WebmReader& operator=(const WebmReader&) = delete;

    const WebmInfo& Info() const { return _info; }

    // Reads on to the next decoded picture or piece of sound. End: everything has been read (a
    // file that stops well before the length it gives is Failed). Failed: Problem() says why.
    Result Next();
    const std::string& Problem() const { return _problem; }

    // After Picture: its time in seconds from the start, and its size.
    double PictureTime() const { return _pictureTime; }
    double PictureEnd() const { return _pictureEnd; }
    int PictureWidth() const;
    int PictureHeight() const;
    // Converts the picture to RGBA rows (width * 4 bytes each, top to bottom) at the start of
    // `rgba`, which it sizes (reusing its memory) to hold them and the few bytes past them that
    // the converter's vector code may write. False when the picture cannot be converted.
    bool CopyPicture(std::vector<std::uint8_t>& rgba);

    // After Sound: its time and its frames at AudioSamples::Rate, interleaved stereo 16-bit
    // (valid until the next call).
    double SoundTime() const { return _soundTime; }
    std::span<const std::int16_t> Sound() const { return _sound; }

    // Back to the start (a looping clip); false when the file cannot seek there.
    bool Rewind();
    // From any thread: the reading stops at its next read of the bytes (Next() then fails soon,
    // however much of the file it would have skipped).
    void Interrupt();

    struct State;

private:
    WebmReader();
    Result Fail(std::string problem);
    Result Finish();
    bool ConvertSound();

    std::unique_ptr<State> _state;
    WebmInfo _info;
    WebmLimits _limits;
    std::string _problem;
    double _pictureTime = 0.0;
    double _pictureEnd = 0.0;
    double _soundTime = 0.0;
    double _lastPictureEnd = 0.0;
    double _lastSoundEnd = 0.0;
    std::span<const std::int16_t> _sound;
};

}  // namespace engine
