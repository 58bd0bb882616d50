#include "engine/video/VideoStream.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Half a second of sound ahead is plenty for the pictures three frames ahead.
constexpr std::size_t SoundAheadFrames = AudioSamples::Rate / 2;
// Gaps in the sound (its first piece starting late, a pass shorter than the pictures) are filled
// with silence and overlaps cut, so that the sound's clock stays the pictures' clock; larger
// ones are left as they are.
constexpr double LargestSoundGap = 0.5;

}  // namespace

VideoStream::VideoStream(std::unique_ptr<WebmReader> reader, const Options& options)
    : _reader(std::move(reader)),
      _sound(options.sound && _reader->Info().hasSound
                 ? std::make_shared<AudioStream>(SoundAheadFrames)
                 : nullptr),
      _passLength(options.passLength),
      _looping(options.looping) {
    // The frames' memory is had once, when the first pictures are converted into it.
    _thread = std::thread([this] { Run(); });
}

VideoStream::~VideoStream() {
    _reader->Interrupt();
    {
        const std::lock_guard lock(_mutex);
        _stop = true;
    }
    _changed.notify_all();
    _thread.join();
}

const VideoStream::Frame* VideoStream::Peek(std::size_t i) const {
    const std::lock_guard lock(_mutex);
    return i < _count ? &_frames[(_head + i) % QueueSize] : nullptr;
}

void VideoStream::Pop() {
    {
        const std::lock_guard lock(_mutex);
        if (_count == 0) {
            return;
        }
        _head = (_head + 1) % QueueSize;
        --_count;
    }
    _changed.notify_all();
}

void VideoStream::WaitForFrame(std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    _changed.wait_for(lock, timeout, [&] { return _count > 0 || _finished; });
}

bool VideoStream::WaitForDecoded(double time, std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(_mutex);
    return _changed.wait_until(
        lock, deadline, [&] { return _finished || _decodedEnd > time || _count == QueueSize; });
}

double VideoStream::DecodedEnd() const {
    const std::lock_guard lock(_mutex);
    return _decodedEnd;
}

bool VideoStream::IsFinished() const {
    const std::lock_guard lock(_mutex);
    return _finished;
}

std::string VideoStream::Problem() const {
    const std::lock_guard lock(_mutex);
    return _problem;
}

void VideoStream::DropSound() {
    _dropSound.store(true);
    _changed.notify_all();
}

void VideoStream::Run() {
    double offset = 0.0;  // where the current pass starts on the timeline
    for (;;) {
        switch (_reader->Next()) {
            case WebmReader::Result::Picture:
                if (!PushPicture(offset)) {
                    return;
                }
                break;
            case WebmReader::Result::Sound:
                PushSound(offset + _reader->SoundTime(), _reader->Sound());
                break;
            case WebmReader::Result::End:
                if (_looping.load() && _passLength > 0.0) {
                    if (!_reader->Rewind()) {
                        End(_reader->Problem());
                        return;
                    }
                    offset += _passLength;
                    break;
                }
                End({});
                return;
            case WebmReader::Result::Failed:
                End(_reader->Problem());
                return;
        }
        const std::lock_guard lock(_mutex);
        if (_stop) {
            return;
        }
    }
}

bool VideoStream::PushPicture(double offset) {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [&] { return _stop || _count < QueueSize; });
    if (_stop) {
        return false;
    }
    Frame& f = _frames[(_head + _count) % QueueSize];
    lock.unlock();
    // The slot past the queue is the thread's until it is pushed.
    if (!_reader->CopyPicture(f.rgba)) {
        End("a picture cannot be converted");
        return false;
    }
    f.width = _reader->PictureWidth();
    f.height = _reader->PictureHeight();
    f.time = offset + _reader->PictureTime();
    f.end = offset + _reader->PictureEnd();
    lock.lock();
    f.serial = ++_serial;
    _decodedEnd = std::max(_decodedEnd, f.end);
    ++_count;
    lock.unlock();
    _changed.notify_all();
    return true;
}

void VideoStream::PushSound(double time, std::span<const std::int16_t> samples) {
    if (!_sound || _dropSound.load()) {
        return;
    }
    const double gap = time - static_cast<double>(_soundWritten) / AudioSamples::Rate;
    if (gap < -0.01 && gap >= -LargestSoundGap) {
        // Sound that overlaps what was written (a pass's sound longer than its pictures).
        const auto overlap = static_cast<std::size_t>(std::lround(-gap * AudioSamples::Rate));
        samples = samples.subspan(std::min(overlap * AudioSamples::Channels, samples.size()));
    }
    if (gap > 0.01 && gap <= LargestSoundGap) {
        auto silence = static_cast<std::size_t>(std::lround(gap * AudioSamples::Rate));
        while (silence > 0) {
            const std::size_t n = _sound->WriteSilence(silence);
            silence -= n;
            _soundWritten += n;
            if (silence > 0 && !WaitForRoom()) {
                return;
            }
        }
    }
    while (samples.size() >= AudioSamples::Channels) {
        const std::size_t n = _sound->Write(samples);
        samples = samples.subspan(n * AudioSamples::Channels);
        _soundWritten += n;
        if (samples.size() >= AudioSamples::Channels && !WaitForRoom()) {
            return;
        }
    }
}

bool VideoStream::WaitForRoom() {
    // The mixer does not signal: look again every few milliseconds.
    std::unique_lock lock(_mutex);
    _changed.wait_for(lock, std::chrono::milliseconds(5),
                      [&] { return _stop || _dropSound.load(); });
    return !_stop && !_dropSound.load();
}

void VideoStream::End(std::string problem) {
    if (_sound) {
        _sound->Finish();
    }
    {
        const std::lock_guard lock(_mutex);
        _finished = true;
        _problem = std::move(problem);
    }
    _changed.notify_all();
}

}  // namespace engine
