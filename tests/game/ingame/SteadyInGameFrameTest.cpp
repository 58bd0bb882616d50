#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "tests/game/ingame/InGameFixture.h"

namespace {

using testing_support::AllocationCounter;

class SteadyInGameFrameTest : public ingame_test::InGameTest {};

// Standing between jumps and flying through the air, a frame of the in-game scene allocates
// nothing (the jump itself, which starts routines, may).
TEST_F(SteadyInGameFrameTest, StandingAndFlyingFramesAllocateNothing) {
    if (!AllocationCounter::Available()) {
        GTEST_SKIP() << "no allocation hooks in this build";
    }
    StartRun(2);
    Frames(120);
    ASSERT_EQ(Manager().CurrentGameState(), game::GameState::Playing);
    EXPECT_EQ(AllocationCounter::Count([&] { Frames(60); }), 0) << "standing";

    Player().Jump({1.0f, 9.0f});
    Frames(3);
    ASSERT_TRUE(Player().IsJumping());
    EXPECT_EQ(AllocationCounter::Count([&] { Frames(20); }), 0) << "in flight";
}

}  // namespace
