/*
 * Checks AudioStream as a bounded queue of stereo frames, first alone and then with an SDL device
 * as its reader. The frames carry their own numbers, so a value read back tells which frame it was
 * and shows any loss or reordering. In the second test the device reads beside the test thread, so
 * progress is awaited by polling FramesRead up to a deadline, and fixed sleeps serve where the
 * test must see that nothing was taken.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <numeric>
#include <thread>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioStream.h"

namespace {

using engine::AudioSamples;
using engine::AudioStream;

// Interleaved stereo frames numbered from `first` (both channels carry the number).
std::vector<std::int16_t> Numbered(int first, int frames) {
    std::vector<std::int16_t> out;
    for (int i = 0; i < frames; ++i) {
        out.push_back(static_cast<std::int16_t>(first + i));
        out.push_back(static_cast<std::int16_t>(first + i));
    }
    return out;
}

TEST(AudioStreamTest, TheRingKeepsOrderAcrossItsWrapRefusesWhatDoesNotFitAndDrains) {
    AudioStream stream(100);
    EXPECT_EQ(stream.Write(Numbered(0, 70)), 70u);
    std::vector<std::int16_t> out(2 * 50);
    EXPECT_EQ(stream.Read(out), 50u);
    // A frame is two values, so index 2 * 49 is the left sample of the 50th frame, numbered 49.
    EXPECT_EQ(out[2 * 49], 49);
    // 20 queued, room for 80: the rest of these 90 is refused, and the ring wraps.
    EXPECT_EQ(stream.Write(Numbered(70, 90)), 80u);
    EXPECT_EQ(stream.FreeFrames(), 0u);
    EXPECT_EQ(stream.WriteSilence(5), 0u);
    // Room for 200 frames, twice what is queued, so the count returned is the stream's own limit;
    // -1 matches no frame number.
    out.assign(2 * 200, -1);
    EXPECT_EQ(stream.Read(out), 100u);
    for (int i = 0; i < 100; ++i) {
        // Frames 50 to 69 are left from the first write, 70 to 149 from the second.
        ASSERT_EQ(out[2 * i], 50 + i);
        ASSERT_EQ(out[2 * i + 1], 50 + i);
    }
    EXPECT_EQ(stream.FramesRead(), 150u);
    // The last batch is still being heard when it has only just been taken.
    EXPECT_NEAR(stream.PlayedSeconds(), 50.0 / AudioSamples::Rate, 20.0 / AudioSamples::Rate);

    EXPECT_EQ(stream.WriteSilence(3), 3u);
    EXPECT_FALSE(stream.IsDrained());
    stream.Finish();
    EXPECT_FALSE(stream.IsDrained());  // finished, but three frames left
    EXPECT_EQ(stream.Read(out), 3u);
    EXPECT_EQ(out[0], 0);
    EXPECT_TRUE(stream.IsDrained());
}

template <class Condition>
bool WaitFor(Condition done) {
    // The deadline turns a stalled device into a failed assertion instead of a test that hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(AudioStreamTest, TheDeviceTakesAStreamAsItPlaysPausedOrNotUntilStopped) {
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto device = engine::CreateSdlAudioBackend();
    if (!device) {
        GTEST_SKIP() << "no SDL audio driver";
    }
    auto stream = std::make_shared<AudioStream>(AudioSamples::Rate);
    ASSERT_EQ(stream->Write(Numbered(0, AudioSamples::Rate / 10)), 4800u);  // 0.1 s
    const int voice = device->StartStream(stream, 0.5f);
    ASSERT_NE(voice, 0);
    ASSERT_TRUE(WaitFor([&] { return stream->FramesRead() == 4800u; }));
    // Run dry, it waits with silence for more.
    EXPECT_NEAR(stream->PlayedSeconds(), 0.1, 0.05);
    device->SetPaused(voice, true);
    stream->Write(Numbered(0, 4800));
    // The 4800 queued frames last 0.1 s, so a device that ignored the pause would have taken some
    // by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(stream->FramesRead(), 4800u);
    device->SetPaused(voice, false);
    // Both batches together: 4800 + 4800.
    ASSERT_TRUE(WaitFor([&] { return stream->FramesRead() == 9600u; }));
    device->Stop(voice);
    stream->Write(Numbered(0, 4800));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(stream->FramesRead(), 9600u);
    EXPECT_EQ(stream.use_count(), 1);  // the device let go of it
}

}  // namespace
