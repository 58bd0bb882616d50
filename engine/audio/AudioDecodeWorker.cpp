/*
 * Decodes files on one background thread, with a single mutex guarding the queue, the stop flag
 * and the finished results. Request adds a job and starts the thread if it is not running, Run
 * takes jobs from the front, and TakeFinished empties the results for the caller.
 */
#include "engine/audio/AudioDecodeWorker.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioDecoder.h"

namespace engine {

AudioDecodeWorker::~AudioDecodeWorker() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        _queue.clear();
    }
    _wake.notify_all();
    if (_thread.joinable()) {
        // Joined without holding the mutex: Run must lock it again after a decode to store its
        // result and see the stop flag, so holding it here would deadlock.
        _thread.join();
    }
}

void AudioDecodeWorker::Request(std::uint64_t job, std::filesystem::path path) {
    {
        std::lock_guard lock(_mutex);
        _queue.push_back({job, std::move(path)});
        if (!_thread.joinable()) {
            _thread = std::thread([this] { Run(); });
        }
    }
    _wake.notify_one();
}

void AudioDecodeWorker::Prioritize(std::uint64_t job) {
    std::lock_guard lock(_mutex);
    auto it =
        std::find_if(_queue.begin(), _queue.end(), [job](const Job& j) { return j.id == job; });
    if (it != _queue.end() && it != _queue.begin()) {
        Job moved = std::move(*it);
        _queue.erase(it);
        _queue.push_front(std::move(moved));
    }
}

std::vector<AudioDecodeWorker::Result> AudioDecodeWorker::TakeFinished() {
    std::lock_guard lock(_mutex);
    return std::exchange(_finished, {});
}

void AudioDecodeWorker::Run() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
        if (_stop) {
            return;
        }
        Job job = std::move(_queue.front());
        _queue.pop_front();
        // Unlocked during the decode, so that callers of the other methods do not wait for a whole
        // file.
        lock.unlock();
        Result result;
        result.job = job.id;
        result.samples = DecodeAudioFile(job.path, result.error);
        lock.lock();
        _finished.push_back(std::move(result));
    }
}

}  // namespace engine
