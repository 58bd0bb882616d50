/*
 * Pins down the exact frame in which a wait on an animator's current state ends. The wait
 * remembers the state it was made in and ends when that state has played once, when another state
 * replaces it, or when the animator is gone. Routines run before the animators within a frame, so
 * each change is noticed one frame after it happens.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimatorControllerParser.h"
#include "engine/core/Engine.h"
#include "game/frame/WaitForAnimation.h"
#include "support/EngineFixture.h"

namespace {

using engine::Animator;
using game::WaitForAnimation;

// "Show" lasts 0.1 s (6 frames), "Loop" loops over 0.05 s (3 frames).
constexpr const char* kController = R"({"layers": [{"states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Show", "length": 0.1},
    {"name": "Loop", "length": 0.05, "loop": true}]}]})";

class Waiter : public engine::Component {
public:
    engine::Ref<Animator> animator;
    bool playFirst = false;  // request "Show" in the same step as making the wait
    bool done = false;
    std::uint64_t endFrame = 0;

    // With playFirst the request and the wait share one step, so the wait still captures the state
    // before Show.
    engine::Routine Wait() {
        if (playFirst) {
            animator->Play("Show", 0, 0.0f);
        }
        co_await WaitForAnimation(*animator, 0);
        done = true;
        endFrame = engine::Time::FrameCount();
    }
};

class WaitForAnimationTest : public testing_support::EngineTest {
protected:
    WaitForAnimationTest() {
        engine::GameObject& o = engine::GameObject::Create("effect");
        animator = &o.AddComponent<Animator>();
        std::string error;
        animator->SetController(engine::ParseAnimatorController(kController, error));
        waiter = &o.AddComponent<Waiter>();
        waiter->animator = animator;
    }

    Animator* animator = nullptr;
    Waiter* waiter = nullptr;
};

// With the wait made in frame S, Show replaces Idle late in S + 1, and the routine notices the
// change in S + 2.
TEST_F(WaitForAnimationTest, MadeInTheFrameOfTheRequestItCapturesTheOldStateAndEndsAtTheSwitch) {
    Frame();
    waiter->playFirst = true;
    const std::uint64_t start = engine::Time::FrameCount();
    waiter->StartRoutine(waiter->Wait());
    EXPECT_FALSE(waiter->done) << "Idle is still current when the wait is made";
    Frame();  // "Show" takes over in this frame's animator update, after the routines
    EXPECT_FALSE(waiter->done);
    Frame();
    EXPECT_TRUE(waiter->done);
    EXPECT_EQ(waiter->endFrame, start + 2);
}

TEST_F(WaitForAnimationTest, MadeOneFrameAfterTheRequestItLastsUntilTheStateHasPlayedOnce) {
    // Running a frame after the request makes Show the current state before the wait captures it.
    animator->Play("Show", 0, 0.0f);
    Frame();
    const std::uint64_t start = engine::Time::FrameCount();
    waiter->StartRoutine(waiter->Wait());
    for (int i = 0; i < 20 && !waiter->done; ++i) {
        Frame();
    }
    ASSERT_TRUE(waiter->done);
    // Normalised time reaches 1 in the animator update of the sixth frame; the routine sees it in
    // the seventh frame's routine phase.
    EXPECT_EQ(waiter->endFrame, start + 6);
    EXPECT_GE(animator->GetCurrentStateInfo(0).normalizedTime, 1.0f);
}

// Looping does not prolong the wait: 0.05 s is 3 frames, counted from the frame of the switch, so
// it ends at start + 3, well inside the 10 frames run.
TEST_F(WaitForAnimationTest, ALoopingStateEndsTheWaitAtTheEndOfItsFirstPass) {
    animator->Play("Loop", 0, 0.0f);
    Frame();
    const std::uint64_t start = engine::Time::FrameCount();
    waiter->StartRoutine(waiter->Wait());
    Frames(10);
    ASSERT_TRUE(waiter->done);
    EXPECT_EQ(waiter->endFrame, start + 3);
}

// Show would end the wait by itself six frames after it took over. Here it ends after three, so
// the switch to Idle must be the cause.
TEST_F(WaitForAnimationTest, ASwitchToAnotherStateEndsTheWait) {
    animator->Play("Show", 0, 0.0f);
    Frame();
    waiter->StartRoutine(waiter->Wait());
    Frame();
    animator->Play("Idle", 0, 0.0f);
    Frame();
    EXPECT_FALSE(waiter->done) << "the switch is seen one frame later";
    Frame();
    EXPECT_TRUE(waiter->done);
}

// Idle lasts 1 s, or 60 frames, so within two frames only the loss of the animator can end the
// wait. The waiter itself stays alive, as just the animator component is destroyed.
TEST_F(WaitForAnimationTest, ADestroyedAnimatorEndsTheWait) {
    animator->Play("Idle", 0, 0.0f);
    Frame();
    waiter->StartRoutine(waiter->Wait());
    engine::Destroy(*animator);
    Frames(2);
    EXPECT_TRUE(waiter->done);
}

}  // namespace
