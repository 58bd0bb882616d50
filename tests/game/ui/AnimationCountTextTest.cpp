/*
 * Runs a label that counts from one integer to another on an engine clock fixed at a quarter
 * second per frame. The fixture wires one label to one counter; CountAndWatch starts a count and
 * records the label's text before and after the frames, and the tests compare that record with
 * exact strings. The interpolation on its own, CountValueAt, is checked at the ends of the 64-bit
 * range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/AnimationCountText.h"
#include "support/EngineFixture.h"

namespace {

using game::AnimationCountText;
using Texts = std::vector<std::string>;

// Frames of a quarter second, so that a count over 1 s shows four steps.
class AnimationCountTextTest : public testing_support::EngineTest {
protected:
    AnimationCountTextTest() {
        // 0.25 is exact in binary, so four steps add up to exactly 1 and the last one lands on the
        // target.
        GetEngine().SetClock(std::make_unique<engine::FixedFrameClock>(0.25));
        auto& object = engine::GameObject::Create<engine::RectTransform>("Count");
        label = &object.AddComponent<engine::Text>();
        count = &object.AddComponent<AnimationCountText>();
        count->_text = *label;
    }
    // The case table leaves the scale at 0, so it is put back here and not carried past this
    // fixture.
    ~AnimationCountTextTest() override { engine::Time::SetTimeScale(1.0f); }

    // The text right after the call, then after each of `frames` frames.
    Texts CountAndWatch(std::int64_t afterValue, float time, int frames) {
        Texts shown;
        // With a positive time the start value is on the label before any frame runs; with zero or
        // less it is the target.
        count->StartCountUp(afterValue, time);
        shown.push_back(label->GetText());
        for (int i = 0; i < frames; ++i) {
            Frame();
            shown.push_back(label->GetText());
        }
        return shown;
    }

    engine::Text* label = nullptr;
    AnimationCountText* count = nullptr;
};

TEST_F(AnimationCountTextTest, CountsLinearlyOnScaledTimeAndEndsOnTheTarget) {
    struct Case {
        const char* what;
        std::int64_t from;
        std::int64_t to;
        float time;
        float timeScale;
        Texts shown;  // at the start, then after each frame
    };
    const Case cases[] = {
        {"up", 0, 100, 1.0f, 1.0f, {"0", "25", "50", "75", "100", "100"}},
        {"up, truncated", 0, 10, 1.0f, 1.0f, {"0", "2", "5", "7", "10", "10"}},
        {"down, truncated toward the start", 10, 0, 1.0f, 1.0f, {"10", "8", "5", "3", "0", "0"}},
        {"down through zero", 50, -50, 1.0f, 1.0f, {"50", "25", "0", "-25", "-50", "-50"}},
        {"to the same value", 42, 42, 1.0f, 1.0f, {"42", "42", "42", "42", "42", "42"}},
        {"time 0", 0, 100, 0.0f, 1.0f, {"100", "100"}},
        {"negative time", 0, 100, -1.0f, 1.0f, {"100", "100"}},
        {"time scale 2", 0, 100, 1.0f, 2.0f, {"0", "50", "100", "100"}},
        {"time scale 0", 0, 100, 1.0f, 0.0f, {"0", "0", "0", "0", "0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the frame below so that its time is already scaled: at scale 2 it is 0.5 s,
        // and a count of 1 s takes two steps.
        engine::Time::SetTimeScale(c.timeScale);
        Frame();  // the frame time the first step adds
        count->Initialize(c.from);
        EXPECT_EQ(CountAndWatch(c.to, c.time, static_cast<int>(c.shown.size()) - 1), c.shown);
        if (c.timeScale > 0.0f) {
            EXPECT_EQ(count->GetValue(), c.to);
        }
        // At scale 0 no time passes and the count is still running here, so it has to be stopped
        // by hand.
        count->StopAllRoutines();
    }
    EXPECT_TRUE(Logs().empty());
}

TEST_F(AnimationCountTextTest, ANewCountReplacesTheRunningOneFromTheValueShown) {
    Frame();
    count->Initialize(0);
    EXPECT_EQ(CountAndWatch(100, 1.0f, 2), (Texts{"0", "25", "50"}));
    // The first count would show 75 next; the new one goes down from 50 over half a second.
    EXPECT_EQ(CountAndWatch(0, 0.5f, 4), (Texts{"50", "25", "0", "0", "0"}));
    EXPECT_EQ(count->GetValue(), 0);
}

TEST_F(AnimationCountTextTest, SetTextShowsAValueWithoutMovingTheCountStart) {
    Frame();
    count->Initialize(5);
    count->SetText(-42);
    EXPECT_EQ(label->GetText(), "-42");
    // The start is still 5 and not -42: a quarter of the way to 9 is 5 + 4 * 0.25 = 6.
    EXPECT_EQ(CountAndWatch(9, 1.0f, 1), (Texts{"5", "6"}));
}

TEST_F(AnimationCountTextTest, CountsAcrossTheWholeRangeWithoutOverflow) {
    constexpr std::int64_t lo = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(game::CountValueAt(lo, hi, 0.0f), lo);
    // The distance 2^64 - 1 does not fit in int64. Half of it comes out as 2^63, which gives -2^63
    // + 2^63 = 0 going up and 2^63 - 1 - 2^63 = -1 going down.
    EXPECT_EQ(game::CountValueAt(lo, hi, 0.5f), 0);
    EXPECT_EQ(game::CountValueAt(hi, lo, 0.5f), -1);
    // The largest float below 1 gives just under 3, which truncates to 2, so the target is not
    // shown early.
    EXPECT_EQ(game::CountValueAt(0, 3, 0.99999994f), 2);
    EXPECT_EQ(game::CountValueAt(lo, hi, 1.0f), hi);
    EXPECT_EQ(game::CountValueAt(0, 100, std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
