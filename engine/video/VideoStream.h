#pragma once

// Internal to the engine: a WebM clip decoded ahead on a thread of its own.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioStream.h"
#include "engine/video/WebmReader.h"

namespace engine {

// Decodes a clip a few pictures ahead of the player into a fixed queue of RGBA frames, and its
// sound (when asked for) into an AudioStream the mixer plays. Frames and sound carry times on
// one timeline that goes on over the passes of a looping clip. Once running nothing is allocated
// per frame: the frames, packets and buffers are reused. The queue and the state are for the
// main thread; the mixer reads the sound.
class VideoStream {
public:
    static constexpr std::size_t QueueSize = 4;  // the frame on show and three ahead

    struct Frame {
        std::vector<std::uint8_t> rgba;
        int width = 0;
        int height = 0;
        double time = 0.0;  // seconds on the stream's timeline
        double end = 0.0;
        std::uint64_t serial = 0;  // counts the frames of the stream
    };

    struct Options {
        bool sound = false;
        bool looping = false;
        double passLength = 0.0;  // a looping clip's pass on the timeline (its length)
    };

    VideoStream(std::unique_ptr<WebmReader> reader, const Options& options);
    ~VideoStream();  // stops the thread
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    // The i-th decoded frame from the oldest (nullptr when there are not that many); valid until
    // it is popped.
    const Frame* Peek(std::size_t i) const;
    void Pop();
    // Waits (at most `timeout`) until a frame is decoded or the reading has ended.
    void WaitForFrame(std::chrono::milliseconds timeout);
    // Waits (until `deadline`) for a frame that lasts past `time`, the end of the reading, or a
    // full queue; false when the deadline passed first.
    bool WaitForDecoded(double time, std::chrono::steady_clock::time_point deadline);
    // The end of the newest decoded frame.
    double DecodedEnd() const;
    // Everything has been read (or a problem stopped the reading).
    bool IsFinished() const;
    // Why the reading stopped early; empty when it did not.
    std::string Problem() const;

    // The sound, while it is decoded (nullptr without sound).
    const std::shared_ptr<AudioStream>& Sound() const { return _sound; }
    // Nothing plays the sound: it is no longer decoded.
    void DropSound();
    void SetLooping(bool looping) { _looping.store(looping); }

private:
    void Run();
    bool PushPicture(double offset);
    void PushSound(double time, std::span<const std::int16_t> samples);
    // Waits a little for the mixer to make room; false when the stream stops or drops its sound.
    bool WaitForRoom();
    void End(std::string problem);

    std::unique_ptr<WebmReader> _reader;  // the thread's
    std::shared_ptr<AudioStream> _sound;
    double _passLength;
    std::atomic<bool> _looping;
    std::atomic<bool> _dropSound{false};
    std::uint64_t _soundWritten = 0;  // frames, the thread's

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::array<Frame, QueueSize> _frames;
    std::size_t _head = 0;
    std::size_t _count = 0;
    std::uint64_t _serial = 0;
    double _decodedEnd = 0.0;
    bool _stop = false;
    bool _finished = false;
    std::string _problem;
    std::thread _thread;
};

}  // namespace engine
