#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/AudioDecoder.h"

namespace {

struct PackagedClip {
    const char* path;  // below assets/
    double minSeconds;
    double maxSeconds;
    bool loops;
};

// Every clip the game plays by name, where the manager looks for it, and how long it should be.
const PackagedClip kClips[] = {
    {"BGM/Zolvi_OutGame.ogg", 30, 60, true},   {"BGM/Zolvi_InGame_Piano.ogg", 30, 60, true},
    {"SE/Zolvi_Clear_Piano.ogg", 3, 5, false}, {"SE/Se_Jump.ogg", 0.1, 1, false},
    {"SE/Se_Landing.ogg", 0.1, 1, false},      {"SE/Se_JustLanding.ogg", 0.3, 2, false},
    {"SE/Se_Damage.ogg", 0.1, 1, false},       {"SE/Se_Button.ogg", 0.03, 0.5, false},
    {"SE/Se_Purchase.ogg", 0.3, 2, false},     {"SE/Se_Popup.ogg", 0.1, 1, false},
    {"SE/Se_Miss.ogg", 0.3, 2, false},
};

// The largest step between neighbouring samples of one channel in [from, to).
int LargestStep(const engine::AudioSamples& s, int channel, std::size_t from, std::size_t to) {
    int largest = 0;
    for (std::size_t f = from + 1; f < to; ++f) {
        const int a = s.data[(f - 1) * engine::AudioSamples::Channels + channel];
        const int b = s.data[f * engine::AudioSamples::Channels + channel];
        largest = std::max(largest, std::abs(b - a));
    }
    return largest;
}

TEST(ClipAssetsTest, EveryClipDecodesToItsLengthWithoutTouchingFullScale) {
    for (const PackagedClip& clip : kClips) {
        const auto path = std::filesystem::path(SLINGCLIMB_SOURCE_ASSETS_DIR) / clip.path;
        std::string error;
        const auto samples = engine::DecodeAudioFile(path, error);
        ASSERT_TRUE(samples) << clip.path << ": " << error;
        const double seconds = static_cast<double>(samples->Frames()) / engine::AudioSamples::Rate;
        EXPECT_GE(seconds, clip.minSeconds) << clip.path;
        EXPECT_LE(seconds, clip.maxSeconds) << clip.path;
        const auto [lo, hi] = std::minmax_element(samples->data.begin(), samples->data.end());
        EXPECT_GT(*lo, -32767) << clip.path;
        EXPECT_LT(*hi, 32767) << clip.path;
        EXPECT_GT(std::max(-*lo, static_cast<int>(*hi)), 8000) << clip.path << " is nearly silent";
    }
}

// Played round, the end of a loop runs into its start: the step across the seam must be no
// larger than the steps between neighbouring samples around it (a click would be).
TEST(ClipAssetsTest, MusicLoopsWithoutAStepAtTheSeam) {
    for (const PackagedClip& clip : kClips) {
        if (!clip.loops) {
            continue;
        }
        const auto path = std::filesystem::path(SLINGCLIMB_SOURCE_ASSETS_DIR) / clip.path;
        std::string error;
        const auto s = engine::DecodeAudioFile(path, error);
        ASSERT_TRUE(s) << clip.path << ": " << error;
        const std::size_t n = s->Frames();
        const std::size_t window = engine::AudioSamples::Rate / 20;  // 50 ms each side
        for (int ch = 0; ch < engine::AudioSamples::Channels; ++ch) {
            const int first = s->data[ch];
            const int last = s->data[(n - 1) * engine::AudioSamples::Channels + ch];
            const int around =
                std::max(LargestStep(*s, ch, 0, window), LargestStep(*s, ch, n - window, n));
            EXPECT_LE(std::abs(first - last), around)
                << clip.path << " channel " << ch << ": first " << first << ", last " << last;
        }
    }
}

}  // namespace
