#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Sound that arrives while it plays (a video's soundtrack): a fixed ring of frames in the mixing
// format (AudioSamples::Rate, stereo, 16-bit) filled by one producer thread and drained by the
// mixer, without locks or allocation once made. The mixer's reads are the stream's clock.
class AudioStream {
public:
    explicit AudioStream(std::size_t capacityFrames);
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Producer: copies as many whole frames as fit (interleaved stereo) and returns how many.
    std::size_t Write(std::span<const std::int16_t> interleaved);
    // Producer: adds `frames` frames of silence, as many as fit; returns how many.
    std::size_t WriteSilence(std::size_t frames);
    std::size_t FreeFrames() const;
    // Producer: no more frames will come.
    void Finish();

    // Mixer: takes up to `out.size() / 2` frames into `out` and returns how many it took.
    std::size_t Read(std::span<std::int16_t> out);

    bool IsFinished() const { return _finished.load(std::memory_order_acquire); }
    // Finished and every frame read.
    bool IsDrained() const;
    std::size_t QueuedFrames() const;
    // Frames the mixer has taken so far.
    std::uint64_t FramesRead() const { return _read.load(std::memory_order_acquire); }
    // Seconds of the stream heard by now: the frames taken less the last batch, which the device
    // plays out over the time since it was taken.
    double PlayedSeconds() const;

private:
    template <class Fill>
    std::size_t Produce(std::size_t frames, Fill&& fill);

    std::vector<std::int16_t> _ring;  // capacity * 2 samples
    std::size_t _capacity;
    std::atomic<std::uint64_t> _written{0};
    std::atomic<std::uint64_t> _read{0};
    std::atomic<std::uint64_t> _lastBatch{0};
    std::atomic<std::int64_t> _lastReadNanos{0};
    std::atomic<bool> _finished{false};
};

}  // namespace engine
