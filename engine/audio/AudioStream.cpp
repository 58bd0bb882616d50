/*
 * Passes audio from one writing thread to one reading thread through a ring buffer without locks.
 * Produce alone advances _written and Read alone advances _read; both count frames since the start
 * and are reduced modulo the capacity only to find a slot, so their difference is the number of
 * frames queued. Write and WriteSilence share Produce and accept only what fits, returning that
 * count, so a caller has to offer the rest again.
 */
#include "engine/audio/AudioStream.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

std::int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// At least one frame of capacity, because the slot calculations take the remainder by it.
AudioStream::AudioStream(std::size_t capacityFrames)
    : _ring(std::max<std::size_t>(capacityFrames, 1) * AudioSamples::Channels),
      _capacity(std::max<std::size_t>(capacityFrames, 1)) {}

std::size_t AudioStream::FreeFrames() const {
    return _capacity - QueuedFrames();
}

std::size_t AudioStream::QueuedFrames() const {
    return static_cast<std::size_t>(_written.load(std::memory_order_acquire) -
                                    _read.load(std::memory_order_acquire));
}

// Hands `fill(ringOffset, sourceOffset, frames)` the free part of the ring in at most two runs
// (before and after its wrap), then publishes them.
template <class Fill>
std::size_t AudioStream::Produce(std::size_t frames, Fill&& fill) {
    const std::uint64_t start = _written.load(std::memory_order_relaxed);
    frames = std::min(frames, FreeFrames());
    for (std::size_t f = 0; f < frames;) {
        // With capacity 8, start 6 and 5 frames, the first run fills slots 6 and 7 and the second
        // fills slots 0 to 2.
        const std::size_t slot = static_cast<std::size_t>((start + f) % _capacity);
        const std::size_t run = std::min(frames - f, _capacity - slot);
        fill(slot * AudioSamples::Channels, f * AudioSamples::Channels,
             run * AudioSamples::Channels);
        f += run;
    }
    // Published after the samples are in place: the release pairs with the acquire in Read, which
    // therefore sees complete frames.
    _written.store(start + frames, std::memory_order_release);
    return frames;
}

std::size_t AudioStream::Write(std::span<const std::int16_t> interleaved) {
    return Produce(interleaved.size() / AudioSamples::Channels,
                   [&](std::size_t to, std::size_t from, std::size_t count) {
                       std::copy_n(interleaved.data() + from, count, _ring.data() + to);
                   });
}

std::size_t AudioStream::WriteSilence(std::size_t frames) {
    return Produce(frames, [&](std::size_t to, std::size_t, std::size_t count) {
        std::fill_n(_ring.data() + to, count, std::int16_t{0});
    });
}

void AudioStream::Finish() {
    _finished.store(true, std::memory_order_release);
}

bool AudioStream::IsDrained() const {
    // The flag is asked first, so that frames written before Finish are still counted by the queue
    // check.
    return IsFinished() && QueuedFrames() == 0;
}

std::size_t AudioStream::Read(std::span<std::int16_t> out) {
    const std::uint64_t start = _read.load(std::memory_order_relaxed);
    const std::size_t available =
        static_cast<std::size_t>(_written.load(std::memory_order_acquire) - start);
    const std::size_t frames = std::min(out.size() / AudioSamples::Channels, available);
    for (std::size_t f = 0; f < frames;) {
        const std::size_t slot = static_cast<std::size_t>((start + f) % _capacity);
        const std::size_t run = std::min(frames - f, _capacity - slot);
        std::copy_n(_ring.data() + slot * AudioSamples::Channels, run * AudioSamples::Channels,
                    out.data() + f * AudioSamples::Channels);
        f += run;
    }
    _lastBatch.store(frames, std::memory_order_relaxed);
    _lastReadNanos.store(NowNanos(), std::memory_order_relaxed);
    // Stored last, since it frees the slots for the writer, which could otherwise overwrite frames
    // still being copied.
    _read.store(start + frames, std::memory_order_release);
    return frames;
}

// Estimates the playback position between reads by assuming that the last batch plays in real time
// from the moment it was taken. With 4800 frames read, a last batch of 480 and 5 ms since, 240 of
// the batch count as played: (4320 + 240) / 48000 = 0.095 s. The clamp stops the estimate at the
// frames handed out when no further read comes.
double AudioStream::PlayedSeconds() const {
    const std::uint64_t read = _read.load(std::memory_order_acquire);
    // Limited to the frames read, so that the unsigned subtraction below cannot wrap if the two
    // values come from different reads.
    const std::uint64_t batch = std::min(_lastBatch.load(std::memory_order_relaxed), read);
    const double since =
        static_cast<double>(NowNanos() - _lastReadNanos.load(std::memory_order_relaxed)) * 1e-9;
    const double playing = std::clamp(since * AudioSamples::Rate, 0.0, static_cast<double>(batch));
    return (static_cast<double>(read - batch) + playing) / AudioSamples::Rate;
}

}  // namespace engine
