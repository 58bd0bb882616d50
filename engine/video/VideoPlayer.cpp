/*
 * Plays clips into a render texture. VideoSystem holds the enabled players and advances them by
 * unscaled time. A clip in memory just moves its time along; a streamed one takes its clock from
 * the sound while that progresses and from elapsed time otherwise, drops the frames already past,
 * and shows the one left. The decoder and the sound voice are opened and closed together.
 * Listeners are called as the last step of an advance, because they may stop or restart the
 * player.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/video/MediaSource.h"
#include "engine/video/VideoStream.h"
#include "engine/video/VideoSystem.h"

namespace engine {
namespace {

// A sound clock that stands still this long while the pictures could go on (a device that stopped
// taking sound, a file whose sound lags far behind) gives way to the player's own clock.
constexpr double SoundStallLimit = 0.25;
// How long Play() waits for the first frame of a streamed clip, so that it shows at once.
constexpr auto FirstFrameWait = std::chrono::milliseconds(500);
// How long a frame waits for a picture that is due but not yet decoded.
constexpr auto DecoderWait = std::chrono::milliseconds(100);

}  // namespace

VideoSystem::VideoSystem() {
    RegisterVideoLoaders();
}

void VideoSystem::Add(VideoPlayer& player) {
    // A player listed twice would be advanced twice in one call and run at double speed.
    if (std::find(_players.begin(), _players.end(), &player) == _players.end()) {
        _players.push_back(&player);
    }
}

void VideoSystem::Remove(VideoPlayer& player) {
    std::erase(_players, &player);
}

void VideoSystem::Animate(float /*deltaTime*/) {
    // A loop-point listener may stop, disable or destroy players: walk a copy.
    _scratch = _players;
    const double dt = Time::UnscaledDeltaTime();
    for (VideoPlayer* player : _scratch) {
        // The copied pointer is only compared until it is found in the live list, so a player that
        // a listener removed earlier in this walk is not touched.
        if (std::find(_players.begin(), _players.end(), player) != _players.end()) {
            player->Advance(dt);
        }
    }
}

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() {
    CloseStream();
}

void VideoPlayer::OnEnable() {
    Engine::Current().GetSystem<VideoSystem>().Add(*this);
}

// The stream stays open, so a later Play() goes on from the same place; OnDestroy() is what closes
// it.
void VideoPlayer::OnDisable() {
    _playing = false;
    SetSoundPaused(true);
    if (auto* system = Engine::Current().FindSystem<VideoSystem>()) {
        system->Remove(*this);
    }
}

void VideoPlayer::OnDestroy() {
    CloseStream();
}

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
    // Setting the same clip again leaves playback alone. A new one starts from a stopped player
    // and needs its own Play().
    if (clip != _clip) {
        Stop();
        _clip = std::move(clip);
    }
}

void VideoPlayer::SetLooping(bool looping) {
    _looping = looping;
    if (_stream) {
        _stream->SetLooping(looping);
    }
}

void VideoPlayer::SetVolume(float volume) {
    // std::clamp would let NaN through, since its comparisons with NaN are all false.
    if (std::isnan(volume)) {
        return;
    }
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioBackend* backend = VoiceBackend()) {
        backend->SetVolume(_voice, AudibleVolume());
    }
}

float VideoPlayer::AudibleVolume() {
    // Remembered so that AdvanceStream() can notice a change. Muting only sets the volume to 0 and
    // does not pause the voice.
    _soundMuted = AudioSystem::FindMuted();
    return _soundMuted ? 0.0f : _volume;
}

void VideoPlayer::Play() {
    if (!_clip || !IsActiveAndEnabled()) {
        return;
    }
    _playing = true;
    if (_clip->IsStreamed()) {
        // A stream still open is one that was paused, and it resumes. After a failed open,
        // repeated calls do not try the file again until CloseStream() clears the flag.
        if (!_stream && !_openFailed) {
            OpenStream();
        }
        SetSoundPaused(false);
    }
    Present();
}

void VideoPlayer::Pause() {
    _playing = false;
    SetSoundPaused(true);
}

void VideoPlayer::Stop() {
    _playing = false;
    _time = 0.0;
    // All bits set, a number no real frame reaches, so the next Show() draws instead of taking the
    // frame for a repeat.
    _shownFrame = ~std::uint64_t{0};
    CloseStream();
}

void VideoPlayer::OpenStream() {
    AudioBackend* backend = AudioSystem::FindBackend();
    // Sound is asked of the reader only when there is a backend that can take the samples.
    const bool sound = _clip->HasSound() && backend != nullptr && backend->PlaysSamples();
    std::string error;
    auto source = OpenMediaFile(_clip->GetPath(), error);
    auto reader = source ? WebmReader::Open(std::move(source), sound, error) : nullptr;
    if (!reader) {
        Log::Warning("cannot play video " + _clip->GetPath().string() + ": " + error);
        _openFailed = true;  // ends at the next frame, as a clip that stops at once
        return;
    }
    _stream = std::make_unique<VideoStream>(
        std::move(reader), VideoStream::Options{sound, _looping, _clip->GetLength()});
    if (_stream->Sound()) {
        _voice = backend->StartStream(_stream->Sound(), AudibleVolume());
        // 0 means no voice was started; FollowsSound() then returns false and the player runs on
        // its own clock.
        if (_voice == 0) {
            _stream->DropSound();
        }
    }
    // _streamTime runs on across loops, and _passStart is its value where the current pass began.
    _streamTime = 0.0;
    _passStart = 0.0;
    _soundHeard = 0.0;
    _soundStalled = 0.0;
    _stream->WaitForFrame(FirstFrameWait);
}

AudioBackend* VideoPlayer::VoiceBackend() const {
    return _voice != 0 ? AudioSystem::FindBackend() : nullptr;
}

void VideoPlayer::CloseStream() {
    // The voice is stopped first, while _voice still names it and the stream it draws from exists.
    if (AudioBackend* backend = VoiceBackend()) {
        backend->Stop(_voice);
    }
    _voice = 0;
    _stream.reset();
    _openFailed = false;
}

void VideoPlayer::SetSoundPaused(bool paused) {
    if (AudioBackend* backend = VoiceBackend()) {
        backend->SetPaused(_voice, paused);
    }
}

void VideoPlayer::Advance(double seconds) {
    if (!_playing || !_clip) {
        return;
    }
    if (_clip->IsStreamed()) {
        AdvanceStream(seconds);
        return;
    }
    _time += seconds;
    const double length = _clip->GetLength();
    if (_time >= length) {
        // A length of 0 ends the clip even when looping, as fmod by 0 gives NaN. With length 2, a
        // time of 5.5 wraps to 1.5 and the listener is called once.
        if (_looping && length > 0.0) {
            _time = std::fmod(_time, length);
        } else {
            _time = length;
            _playing = false;
        }
        Present();
        CallGuarded(*this, "loopPointReached", [&] { _loopPointReached.Invoke(*this); });
        return;
    }
    Present();
}

// Returns whether the sound sets the clock this time. Progress clears the stall count, and the
// clock never goes back: sound that resumes behind the picture holds it until it catches up. With
// steps of 0.1 s and no progress, the clock stands still for two calls, and the third, at 0.3,
// passes the limit and gives false.
bool VideoPlayer::FollowsSound(double seconds, double& clock) {
    const AudioStream* sound = _voice != 0 ? _stream->Sound().get() : nullptr;
    if (sound == nullptr || sound->IsDrained()) {
        return false;
    }
    const double heard = sound->PlayedSeconds();
    if (heard > _soundHeard) {
        _soundHeard = heard;
        _soundStalled = 0.0;
        clock = std::max(_streamTime, heard);
        return true;
    }
    _soundStalled += seconds;
    clock = _streamTime;  // the sound is about to come
    return _soundStalled < SoundStallLimit;
}

void VideoPlayer::PopFramesDue(double clock) {
    // Peek(0) is the frame on show and Peek(1) the one after. Popping only while the next is due
    // leaves the latest due frame in front: for times 0, 0.04 and 0.08 and a clock of 0.09, two
    // pops leave 0.08.
    while (const VideoStream::Frame* next = _stream->Peek(1)) {
        if (next->time > clock) {
            break;
        }
        _stream->Pop();  // late frames are skipped
    }
}

void VideoPlayer::AdvanceStream(double seconds) {
    if (!_stream) {
        ReachEnd();  // the file could not be opened
        return;
    }
    if (_voice != 0 && _soundMuted != AudioSystem::FindMuted()) {
        // Setting the same volume again sends the muted or audible level to the voice and updates
        // _soundMuted.
        SetVolume(_volume);  // the sound switch moved while the clip plays
    }
    double clock = 0.0;
    if (FollowsSound(seconds, clock)) {
        PopFramesDue(clock);
    } else {
        // No sound to follow: the player's own time, frame by frame. A decoder that falls behind
        // is waited for a little, then holds the picture, rather than letting it be skipped.
        clock = _streamTime + seconds;
        // One deadline serves all rounds of the loop, so the total wait is bounded however often
        // the decoder wakes it.
        const auto deadline = std::chrono::steady_clock::now() + DecoderWait;
        for (;;) {
            PopFramesDue(clock);
            if (_stream->IsFinished() || _stream->DecodedEnd() > clock ||
                !_stream->WaitForDecoded(clock, deadline)) {
                break;
            }
        }
        // Time may not run past what is decoded, nor backwards. From 2.00 with a wanted 2.05, a
        // decoded end of 2.02 gives 2.02, and one of 1.90 holds 2.00.
        clock = std::min(clock, std::max(_streamTime, _stream->DecodedEnd()));
    }
    _streamTime = clock;
    Present();
    const double length = _clip->GetLength();
    // With length 4, _passStart 4 and a stream time of 8.05, _passStart becomes 8 and _time 0.05.
    if (_looping && length > 0.0 && _streamTime - _passStart >= length) {
        _passStart += length;
        _time = _streamTime - _passStart;
        CallGuarded(*this, "loopPointReached", [&] { _loopPointReached.Invoke(*this); });
        return;
    }
    _time = std::max(0.0, _streamTime - _passStart);
    const AudioStream* sound = _voice != 0 ? _stream->Sound().get() : nullptr;
    // The last picture must have had its full time and the sound must have run out, so sound
    // longer than the pictures is heard to its end.
    if (_stream->IsFinished() && _stream->Peek(1) == nullptr &&
        _streamTime >= _stream->DecodedEnd() && (sound == nullptr || sound->IsDrained())) {
        // Read before ReachEnd(), which destroys the stream.
        if (const std::string problem = _stream->Problem(); !problem.empty()) {
            Log::Warning("video " + _clip->GetPath().string() + " stops early: " + problem);
        }
        ReachEnd();
    }
}

// Playback is stopped and the stream closed before the listener runs, so a Play() from it opens
// the file afresh from the start.
void VideoPlayer::ReachEnd() {
    _playing = false;
    if (_clip->IsStreamed()) {
        CloseStream();
    } else {
        _time = _clip->GetLength();
    }
    CallGuarded(*this, "loopPointReached", [&] { _loopPointReached.Invoke(*this); });
}

void VideoPlayer::Present() {
    if (!_clip) {
        return;
    }
    if (_clip->IsStreamed()) {
        if (_stream) {
            // With nothing decoded yet the target keeps its earlier picture.
            if (const VideoStream::Frame* frame = _stream->Peek(0)) {
                Show(frame->rgba.data(), frame->width, frame->height, frame->serial);
            }
        }
        return;
    }
    if (_clip->GetFrameCount() == 0) {
        return;
    }
    const Texture& frame = _clip->FrameAt(_time);
    Show(frame.Pixels().data(), frame.GetWidth(), frame.GetHeight(), _clip->FrameIndexAt(_time));
}

void VideoPlayer::Show(const std::uint8_t* rgba, int width, int height, std::uint64_t frame) {
    RenderTexture* target = _target.get();
    if (target == nullptr || target->GetWidth() == 0 || target->GetHeight() == 0 || width <= 0 ||
        height <= 0) {
        return;
    }
    // Drawing is skipped only if the frame, the target and the target's revision all match, so a
    // target that something else changed is drawn again.
    if (frame == _shownFrame && _shownTarget.lock() == _target &&
        _shownRevision == target->Revision()) {
        return;
    }
    _shownFrame = frame;
    _shownTarget = _target;
    // Fit the frame inside the target keeping its shape; the rest is black.
    const int tw = target->GetWidth();
    const int th = target->GetHeight();
    // The smaller ratio fits both ways: 640x360 into 400x400 gives 0.625, so w is 400, h is 225
    // and y0 is 87.
    const float scale = std::min(static_cast<float>(tw) / static_cast<float>(width),
                                 static_cast<float>(th) / static_cast<float>(height));
    const int w =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(width) * scale)), 1, tw);
    // The lower bound keeps a very flat frame visible: 1000x1 into 100x100 rounds to height 0 and
    // is raised to 1.
    const int h =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(height) * scale)), 1, th);
    const int x0 = (tw - w) / 2;
    const int y0 = (th - h) / 2;
    auto& out = target->Pixels();
    // Only needed when bars remain; otherwise the copy below overwrites every pixel. Each fourth
    // byte is alpha, set to opaque.
    if (w < tw || h < th) {
        std::fill(out.begin(), out.end(), std::uint8_t{0});
        for (std::size_t i = 3; i < out.size(); i += 4) {
            out[i] = 255;
        }
    }
    const std::size_t inRow = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < h; ++y) {
        // Picks the nearest source row by dividing by the scale: row 224 at 0.625 reads row 358.
        // The min guards against float rounding past the last row.
        const int sy = std::min(height - 1, static_cast<int>(static_cast<float>(y) / scale));
        const std::uint8_t* in = rgba + static_cast<std::size_t>(sy) * inRow;
        std::uint8_t* row = &out[(static_cast<std::size_t>(y0 + y) * tw + x0) * 4];
        if (w == width) {
            std::memcpy(row, in, inRow);  // same width: whole rows
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const int sx = std::min(width - 1, static_cast<int>(static_cast<float>(x) / scale));
            std::memcpy(row + static_cast<std::size_t>(x) * 4,
                        in + static_cast<std::size_t>(sx) * 4, 4);
        }
    }
    target->MarkChanged();
    // Read after MarkChanged(), so that this drawing is not later mistaken for someone else's
    // change.
    _shownRevision = target->Revision();
}

}  // namespace engine
