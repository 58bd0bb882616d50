#pragma once

// Internal to the engine: decoding sound files away from the frame.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Decodes sound files on a thread of its own, one at a time, in the order they were asked for
// (a file that someone is waiting to hear goes first). The thread starts with the first request;
// destroying the worker drops what is still queued and waits for the file being decoded.
class AudioDecodeWorker {
public:
    struct Result {
        std::uint64_t job = 0;
        std::optional<AudioSamples> samples;  // nullopt: the file cannot be decoded (see error)
        std::string error;
    };

    AudioDecodeWorker() = default;
    ~AudioDecodeWorker();
    AudioDecodeWorker(const AudioDecodeWorker&) = delete;
    AudioDecodeWorker& operator=(const AudioDecodeWorker&) = delete;

    void Request(std::uint64_t job, std::filesystem::path path);
    // Moves a queued job to the front (nothing happens if it is being decoded or done).
    void Prioritize(std::uint64_t job);
    // The jobs finished since the last call, in the order they finished.
    std::vector<Result> TakeFinished();

private:
    struct Job {
        std::uint64_t id;
        std::filesystem::path path;
    };
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _queue;
    std::vector<Result> _finished;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace engine
