/*
 * Plays WebM clips and checks decoding, load failures, timing, looping, sound and the freeing of
 * voices. Some tests pull results straight from a WebmReader; the others load a clip through
 * PlayClip and sample the target with CentreIs. A silent clip advances with the engine's frames,
 * while one with sound follows what RecordingBackend has taken from its stream, so those tests
 * alternate Pull and Frame. The end counter is shared by the listener, FramesUntilEnd and the
 * tests, and must be 0 before waiting for an end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/video/MediaSource.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/WebmReader.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

namespace {

using engine::RenderTexture;
using engine::VideoClip;
using engine::VideoPlayer;
using engine::WebmReader;

const std::filesystem::path Clips = std::filesystem::path(SLINGCLIMB_TEST_DATA_DIR) / "video";

// A sound device that plays only when the test says: Pull() takes what the voices have, as the
// mixer would, and keeps it.
class RecordingBackend : public engine::AudioBackend {
public:
    bool PlaysSamples() const override { return true; }
    // Sounds handed over as whole samples are ignored. The 0 returned differs from a stream's 7,
    // so later calls for such a voice change nothing here.
    int Start(std::shared_ptr<const engine::AudioSamples>, double, bool, float) override {
        return 0;
    }
    // Every stream gets voice 7, the number the calls below check for. A second start replaces the
    // stream held, so at most one plays at a time.
    int StartStream(std::shared_ptr<engine::AudioStream> stream, float level) override {
        _stream = std::move(stream);
        volume = level;
        _paused = false;
        ++starts;
        return 7;
    }
    void Stop(int voice) override {
        if (voice == 7) {
            _stream.reset();
            // Counted even when no stream is held, so a voice stopped twice shows up in the tests'
            // exact counts.
            ++stops;
        }
    }
    void SetPaused(int voice, bool paused) override {
        if (voice == 7) {
            _paused = paused;
        }
    }
    void SetVolume(int voice, float level) override {
        if (voice == 7) {
            volume = level;
        }
    }
    void SetLoop(int, bool) override {}

    // As a device on time would: the decoder runs on its own thread, so wait (a little) for it.
    void Pull(std::size_t frames) {
        if (!_stream || _paused) {
            return;
        }
        // The limit keeps a stalled decoder from hanging the test. A finished stream ends the wait
        // early, with fewer frames than asked for.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (_stream->QueuedFrames() < frames && !_stream->IsFinished() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A frame is two interleaved samples, so 800 frames need 1600 values. Only the part that
        // Read reports as filled is kept; otherwise the unfilled tail would be recorded as
        // silence.
        std::vector<std::int16_t> out(frames * 2);
        const std::size_t got = _stream->Read(out);
        recorded.insert(recorded.end(), out.begin(), out.begin() + static_cast<long>(got * 2));
    }
    bool Playing() const { return _stream && !_paused; }

    std::vector<std::int16_t> recorded;
    // Below any real level, so a volume that was never set can't pass for one that was.
    float volume = -1.0f;
    int starts = 0;
    int stops = 0;

private:
    std::shared_ptr<engine::AudioStream> _stream;
    bool _paused = false;
};

class WebmVideoTest : public testing_support::EngineTest {
protected:
    // The target has the size of the test clips, 64 x 64, so a picture fills it without bars and
    // pixel (32, 32) is its centre.
    WebmVideoTest()
        : target(std::make_shared<RenderTexture>(64, 64, 24, "dummy_ad_render_texture")),
          player(engine::GameObject::Create("player").AddComponent<VideoPlayer>()) {
        engine::Resources::SetRoot(Clips);
        engine::RegisterVideoLoaders();
        player.SetTargetTexture(target);
        player.LoopPointReached().AddListener([this](VideoPlayer&) { ++ends; });
    }

    void PlayClip(const char* name) {
        auto clip = engine::Resources::Load<VideoClip>(name);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(clip);
        player.SetClip(clip);
        player.Play();
    }
    // Runs frames until the clip ends (or `limit` frames); the frames it took.
    int FramesUntilEnd(int limit = 600) {
        int frames = 0;
        while (ends == 0 && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    // The centre pixel, roughly: video colours are not exact.
    bool CentreIs(std::uint32_t rgb) const {
        const std::uint32_t p = target->PixelAt(32, 32);
        // The target's pixel is 0xRRGGBBAA and the wanted colour 0xRRGGBB, so the same channel
        // sits 8 bits lower in the latter. Alpha is not compared. A wanted 255 accepts 215 and up.
        for (int shift : {24, 16, 8}) {
            const int got = static_cast<int>((p >> shift) & 0xff);
            const int want = static_cast<int>((rgb >> (shift - 8)) & 0xff);
            if (std::abs(got - want) > 40) {
                return false;
            }
        }
        return true;
    }

    std::shared_ptr<RenderTexture> target;
    VideoPlayer& player;
    int ends = 0;
};

// What a clip must report. With sound the length can run a little past the pictures: ten pictures
// at 10 a second last 1.0 s, but tone_opus gives 1.008.
struct ClipCase {
    const char* name;
    std::size_t frames;
    double length;
    bool sound;
};

TEST_F(WebmVideoTest, ClipsLoadWithTheirHeaderAndDecodeToTheirFramesAndLength) {
    for (const ClipCase& c :
         {ClipCase{"colours", 20, 2.0, false}, ClipCase{"tone_opus", 10, 1.008, true},
          ClipCase{"tone_vorbis", 10, 1.003, true}}) {
        SCOPED_TRACE(c.name);
        auto clip = engine::Resources::Load<VideoClip>(c.name);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->IsStreamed());
        EXPECT_EQ(clip->GetWidth(), 64);
        EXPECT_EQ(clip->GetHeight(), 64);
        EXPECT_NEAR(clip->GetLength(), c.length, 1e-3);
        EXPECT_DOUBLE_EQ(clip->GetFrameRate(), 10.0);
        EXPECT_EQ(clip->GetFrameCount(), c.frames);
        EXPECT_EQ(clip->HasSound(), c.sound);

        std::string error;
        // The file is opened a second time with a reader of its own and read right through, so the
        // figures the clip reports are checked against what really decodes.
        auto reader = WebmReader::Open(engine::OpenMediaFile(clip->GetPath(), error), true, error);
        ASSERT_TRUE(reader) << error;
        std::size_t pictures = 0;
        std::size_t soundFrames = 0;
        double lastTime = -1.0;
        std::vector<std::uint8_t> rgba;
        // Pictures and sound come from the same call, in whatever order the file holds them.
        // Failure is ruled out first, so that the else branch below can only be sound.
        for (auto r = reader->Next(); r != WebmReader::Result::End; r = reader->Next()) {
            ASSERT_NE(r, WebmReader::Result::Failed) << reader->Problem();
            if (r == WebmReader::Result::Picture) {
                EXPECT_GT(reader->PictureTime(), lastTime);
                lastTime = reader->PictureTime();
                EXPECT_TRUE(reader->CopyPicture(rgba));
                ++pictures;
            } else {
                // The samples are interleaved stereo, so two of them make one frame.
                soundFrames += reader->Sound().size() / 2;
            }
        }
        EXPECT_EQ(pictures, c.frames);
        EXPECT_NEAR(reader->PictureEnd(), static_cast<double>(c.frames) / 10.0, 0.01);
        // The sound, resampled to the mixing rate, lasts as long as the pictures.
        EXPECT_NEAR(static_cast<double>(soundFrames) / engine::AudioSamples::Rate,
                    c.sound ? 1.0 : 0.0, 0.03);
    }
}

TEST_F(WebmVideoTest, FilesThatAreNotPlayableWebmFailToLoadNamingTheFile) {
    const testing_support::TempDirectory temp;
    std::string colours;
    {
        // Read in binary so that the 40 bytes cut off below are the file's exact beginning: a real
        // start with nothing playable after it.
        std::ifstream in(Clips / "colours.webm", std::ios::binary);
        colours.assign(std::istreambuf_iterator<char>(in), {});
    }
    temp.Write("Ads/empty.webm", "");
    temp.Write("Ads/text.webm", "not a video at all, just some words in a file");
    temp.Write("Ads/header_only.webm", colours.substr(0, 40));
    engine::Resources::SetRoot(temp.Path());
    engine::RegisterVideoLoaders();
    EXPECT_TRUE(engine::Resources::LoadAll<VideoClip>("Ads").empty());
    ASSERT_EQ(Logs().size(), 3u);
    // Each file must be named by some entry, whatever order the folder was listed in.
    for (const char* name : {"empty.webm", "header_only.webm", "text.webm"}) {
        EXPECT_TRUE(std::any_of(Logs().begin(), Logs().end(), [&](const auto& log) {
            return log.text.starts_with("cannot load video ") &&
                   log.text.find(name) != std::string::npos;
        })) << name;
    }

    // Limits on what a file may ask for are checked before anything is decoded.
    std::string error;
    // Each limit is tried alone. Narrowing the width leaves the height at its default, which the
    // message shows as 4096, and assigning {} restores the defaults before the length is limited.
    engine::WebmLimits small;
    small.maxWidth = 32;
    EXPECT_FALSE(WebmReader::Open(engine::OpenMediaFile(Clips / "colours.webm", error), false,
                                  error, small));
    EXPECT_EQ(error, "its pictures are 64 x 64 (at most 32 x 4096)");
    small = {};
    small.maxLength = 1.5;
    EXPECT_FALSE(WebmReader::Open(engine::OpenMediaFile(Clips / "colours.webm", error), false,
                                  error, small));
    EXPECT_EQ(error, "it is 2.00 s long (at most 1.50 s)");
}

TEST_F(WebmVideoTest, PlaysInRealTimeWithoutSoundPausesStopsAndReportsTheEndOnce) {
    engine::Time::SetTimeScale(0.0f);  // a video plays while game time stands still
    PlayClip("colours");
    EXPECT_TRUE(player.IsPlaying());
    // The first picture is in the target as soon as Play returns, with no frame run in between.
    EXPECT_TRUE(CentreIs(0xff0000));
    Frames(30);  // 0.5 s
    EXPECT_NEAR(player.GetTime(), 0.5, 1e-6);
    EXPECT_TRUE(CentreIs(0xff0000));

    player.Pause();
    // A second of frames passes, and the clip's time must not move.
    Frames(60);
    EXPECT_NEAR(player.GetTime(), 0.5, 1e-6);
    // After Pause, Play goes on from where it was: 30 + 36 frames make 1.1 s. After Stop, further
    // down, it begins at 0 again.
    player.Play();
    Frames(36);  // 1.1 s
    EXPECT_TRUE(CentreIs(0x0000ff));
    EXPECT_EQ(ends, 0);
    const int rest = FramesUntilEnd();
    EXPECT_EQ(ends, 1);
    // The clip's 2.0 s are 120 frames, and 66 have been played, which leaves 54.
    EXPECT_NEAR(rest, 54, 1);  // the end at 2.0 s
    EXPECT_FALSE(player.IsPlaying());
    Frames(10);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Logs().empty());

    // Stop and play: from the start again.
    player.Stop();
    player.Play();
    EXPECT_TRUE(CentreIs(0xff0000));
    Frames(66);
    EXPECT_TRUE(CentreIs(0x0000ff));
    player.Stop();
    EXPECT_NEAR(player.GetTime(), 0.0, 1e-9);
    EXPECT_FALSE(player.IsPlaying());
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(WebmVideoTest, ALoopingClipStartsOverAndReportsEveryPass) {
    player.SetLooping(true);
    PlayClip("colours");
    // 390 frames are 6.5 s: three passes of 2 s, then 0.5 s into the fourth.
    Frames(60 * 2 * 3 + 30);  // three passes and a quarter
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(player.IsPlaying());
    // The tolerance is a little over one frame of 0.017 s.
    EXPECT_NEAR(player.GetTime(), 0.5, 0.02);
    EXPECT_TRUE(CentreIs(0xff0000));
    // 48 frames more bring the fourth pass to 1.3 s, in the blue part.
    Frames(48);
    EXPECT_TRUE(CentreIs(0x0000ff));
    EXPECT_TRUE(Logs().empty());
}

TEST_F(WebmVideoTest, ATruncatedClipEndsWhereItStopsWithAWarningNamingIt) {
    PlayClip("truncated");
    // Loading and starting must stay silent, as the damage is met only when decoding reaches it.
    ASSERT_TRUE(Logs().empty());  // its header is whole
    const int frames = FramesUntilEnd();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_LT(frames, 60);  // well before the two seconds its header gives
    ASSERT_EQ(Logs().size(), 1u);
    EXPECT_EQ(Logs()[0].type, engine::LogType::Warning);
    EXPECT_TRUE(Logs()[0].text.starts_with("video " + (Clips / "truncated.webm").string() +
                                           " stops early: it ends at "))
        << Logs()[0].text;
}

TEST_F(WebmVideoTest, AClipWhoseFileIsGoneEndsAtOnceWithAWarning) {
    const testing_support::TempDirectory temp;
    // A copy, because the test deletes the file it plays.
    std::filesystem::copy_file(Clips / "colours.webm", temp.Path() / "gone.webm");
    engine::Resources::SetRoot(temp.Path());
    auto clip = engine::Resources::Load<VideoClip>("gone");
    ASSERT_TRUE(clip);
    // The clip is loaded by now, but its pictures are streamed from the file, so the loss shows
    // only once it plays.
    std::filesystem::remove(temp.Path() / "gone.webm");
    player.SetClip(clip);
    player.Play();
    Frame();
    // Failing to play still counts as reaching the end, so code that waits for a clip to finish is
    // not left waiting.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(
        CountLog("cannot play video " + (temp.Path() / "gone.webm").string() + ": not a file"), 1);
}

// Counts the reads made of a file's bytes.
class CountingSource : public engine::MediaSource {
public:
    explicit CountingSource(std::unique_ptr<engine::MediaSource> inner)
        : _inner(std::move(inner)) {}
    long Read(std::span<std::uint8_t> out) override {
        // Counted before the call is passed on, so a read that fails counts too. Seeks are not
        // counted.
        ++reads;
        return _inner->Read(out);
    }
    bool SeekTo(std::int64_t offset) override { return _inner->SeekTo(offset); }
    std::int64_t Position() const override { return _inner->Position(); }
    std::int64_t Size() const override { return _inner->Size(); }
    int reads = 0;

private:
    std::unique_ptr<engine::MediaSource> _inner;
};

// Stopping a clip must not wait for its reader to read (or skip) through the rest of the file: once
// interrupted, the reader fails at its next read and never reads again. A clip far larger than the
// reader's buffer shows it.
TEST_F(WebmVideoTest, AnInterruptedReaderStopsAtItsNextReadOfTheFile) {
    const std::filesystem::path clip = std::filesystem::path(SLINGCLIMB_SOURCE_ASSETS_DIR) /
                                       "ExcludeBuild/DummyAd/house_ad_rock.webm";
    std::string error;
    auto file = engine::OpenMediaFile(clip, error);
    ASSERT_TRUE(file) << error;
    // A small file could already be wholly in the reader's buffer, and the test would then prove
    // nothing about further reads.
    ASSERT_GT(file->Size(), 256 * 1024);
    auto counting = std::make_unique<CountingSource>(std::move(file));
    // Taken before ownership moves into the reader. The object itself stays where it is, so the
    // reference holds for as long as the reader owns it.
    CountingSource& source = *counting;
    auto reader = WebmReader::Open(std::move(counting), true, error);
    ASSERT_TRUE(reader) << error;
    WebmReader::Result first = reader->Next();
    // Sound may come before the first picture. Reaching a picture shows that the reader worked
    // before it was interrupted.
    while (first == WebmReader::Result::Sound) {
        first = reader->Next();
    }
    ASSERT_EQ(first, WebmReader::Result::Picture);

    reader->Interrupt();
    const int readsBefore = source.reads;
    WebmReader::Result result = WebmReader::Result::Picture;
    int decoded = 0;
    // What was read before the interruption may still come out as pictures or sound, so the loop
    // goes on until something else is returned. The cap on the count ends a reader that ignores
    // the interruption.
    while (result == WebmReader::Result::Picture || result == WebmReader::Result::Sound) {
        result = reader->Next();
        ++decoded;
        ASSERT_LT(decoded, 2000) << "the reader went on through the file";
    }
    // Failed and not End: an interrupted clip must not pass for one that was read to its end.
    EXPECT_EQ(result, WebmReader::Result::Failed);
    EXPECT_EQ(source.reads, readsBefore) << "no read reached the file once interrupted";
}

TEST_F(WebmVideoTest, SoundPlaysThroughTheBackendAndThePicturesFollowItsClock) {
    for (const char* name : {"tone_opus", "tone_vorbis"}) {
        SCOPED_TRACE(name);
        auto owned = std::make_unique<RecordingBackend>();
        // The audio system takes ownership on the next line, so the test keeps a reference to look
        // into the device.
        RecordingBackend& device = *owned;
        GetEngine().GetSystem<engine::AudioSystem>().SetBackend(std::move(owned));
        // The first clip left this at 1, and the loop below that waits for the end would not run
        // at all for the second.
        ends = 0;
        PlayClip(name);
        ASSERT_EQ(device.starts, 1);
        // The device takes sound at half speed: the pictures keep to the sound.
        for (int i = 0; i < 60; ++i) {
            // 400 sound frames per engine frame are 24000 a second, half the mixing rate of 48000.
            device.Pull(400);
            Frame();
        }
        // By engine time a whole second has gone by, which is about the clip's length. Half of
        // that shows that the sound sets the pace.
        EXPECT_NEAR(player.GetTime(), 0.5, 0.05);
        player.Pause();
        EXPECT_FALSE(device.Playing());
        Frames(30);
        EXPECT_NEAR(player.GetTime(), 0.5, 0.05);
        player.Play();
        // Pulling 800 frames a turn is normal speed. The bound is two seconds of stereo samples,
        // twice what the clip holds, in case the end is never reported.
        while (ends == 0 && device.recorded.size() < 48000 * 4) {
            device.Pull(800);
            Frame();
        }
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(device.stops, 1);  // the end frees the voice

        // A second of a 440 Hz tone: loud, and crossing zero about 880 times.
        const auto& pcm = device.recorded;
        EXPECT_NEAR(static_cast<double>(pcm.size() / 2) / engine::AudioSamples::Rate, 1.0, 0.03);
        double energy = 0.0;
        int crossings = 0;
        // Steps over one channel and compares each sample with the one before it in that channel.
        // A 440 Hz wave changes sign twice per cycle, which gives the 880 in a second.
        for (std::size_t i = 2; i < pcm.size(); i += 2) {
            energy += static_cast<double>(pcm[i]) * pcm[i];
            crossings += (pcm[i] >= 0) != (pcm[i - 2] >= 0) ? 1 : 0;
        }
        // The root mean square of 16-bit samples, which tells a real tone from near silence.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(pcm.size() / 2)), 1000.0);
        EXPECT_NEAR(crossings, 880, 30);
        // Stops the player before the next round replaces the backend that device refers to.
        player.Stop();
    }
    EXPECT_TRUE(Logs().empty());
}

TEST_F(WebmVideoTest, TheVoiceFollowsThePlayersVolumeAndIsFreedByStopOrDestruction) {
    auto owned = std::make_unique<RecordingBackend>();
    RecordingBackend& device = *owned;
    GetEngine().GetSystem<engine::AudioSystem>().SetBackend(std::move(owned));
    player.SetVolume(0.25f);
    PlayClip("tone_opus");
    // The level set before playing is handed over when the stream starts, with no frame needed.
    EXPECT_FLOAT_EQ(device.volume, 0.25f);
    player.SetVolume(2.0f);
    // Volumes above 1 reach the device as 1.
    EXPECT_FLOAT_EQ(device.volume, 1.0f);
    // NaN fails every comparison, so a plain clamp would let it through. The volume must still
    // read 1.
    player.SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(player.GetVolume(), 1.0f);
    // A tenth of a second is played first, so that the voice is stopped in the middle of its
    // sound.
    device.Pull(4800);
    Frame();
    player.Stop();
    EXPECT_EQ(device.stops, 1);
    EXPECT_FALSE(device.Playing());

    player.Play();
    EXPECT_EQ(device.starts, 2);
    // The object goes while its clip plays. Unless its voice is freed as well, the device would
    // keep a stream whose player is gone.
    engine::Destroy(player.GetGameObject());
    Frame();
    EXPECT_EQ(device.stops, 2);
}

// The game's mute silences a clip that starts while it is on and one that is playing when it is
// switched on, and the clip's own volume comes back when it is lifted.
TEST_F(WebmVideoTest, TheEnginesMuteSilencesTheClip) {
    auto owned = std::make_unique<RecordingBackend>();
    RecordingBackend& device = *owned;
    auto& audio = GetEngine().GetSystem<engine::AudioSystem>();
    audio.SetBackend(std::move(owned));
    audio.SetMuted(true);
    player.SetVolume(0.5f);
    PlayClip("tone_opus");
    // Muted before the clip starts, so the stream has to begin at level 0 and not be turned down
    // afterwards.
    EXPECT_FLOAT_EQ(device.volume, 0.0f);
    audio.SetMuted(false);
    // Sound is taken and a frame run before each reading, giving the player a chance to pass the
    // new level on.
    device.Pull(4800);
    Frame();
    EXPECT_FLOAT_EQ(device.volume, 0.5f);
    audio.SetMuted(true);
    device.Pull(4800);
    Frame();
    EXPECT_FLOAT_EQ(device.volume, 0.0f);
    // Muting changes only what the device gets. The player's own volume stays at 0.5, which is how
    // it can come back.
    EXPECT_FLOAT_EQ(player.GetVolume(), 0.5f);
    player.Stop();
}

TEST_F(WebmVideoTest, PlayingAllocatesNothingOnTheMainThreadOnceStarted) {
    if (!testing_support::AllocationCounter::Available()) {
        GTEST_SKIP() << "allocation hooks need the sanitizer build";
    }
    PlayClip("colours");
    // These frames let the work of starting up finish before the counting begins.
    Frames(10);
    // Frames come from the decoding thread through a fixed queue into the same target.
    const long allocations =
        testing_support::AllocationCounter::CountOnThisThread([&] { Frames(60); });
    EXPECT_EQ(allocations, 0);
    // 70 frames are 1.17 s, past the change to blue, so new pictures did arrive while allocations
    // were counted.
    EXPECT_TRUE(CentreIs(0x0000ff));
    // The clip is still short of its 2 s, so reporting the end is not part of what was counted.
    EXPECT_EQ(ends, 0);
}

}  // namespace
