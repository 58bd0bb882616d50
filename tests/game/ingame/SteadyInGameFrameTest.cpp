#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/audio/AudioManager.h"
#include "game/ingame/ActionCollider2D.h"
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

// A bump into a wall plays its sound from the effect pool, starts the fall animation and
// vibrates, and takes the hand's collider out of the physics world: once the first bump has made
// its vibration effect and the physics world its lists, none of it allocates.
TEST_F(SteadyInGameFrameTest, ABumpAllocatesNothing) {
    if (!AllocationCounter::Available()) {
        GTEST_SKIP() << "no allocation hooks in this build";
    }
    // The sound service as the boot scene makes it, with the packaged effects.
    auto& audioObject = engine::GameObject::Create("AudioManager");
    auto& audio = audioObject.AddComponent<game::AudioManager>();
    audio._bgmAudioSource = audioObject.AddComponent<engine::AudioSource>();
    audio._seAudioSourceObject = engine::GameObject::Create("Se", &audioObject.GetTransform());
    audio._seAudioSourceCount = 8;
    StartRun(2);
    Frames(120);
    ASSERT_EQ(Manager().CurrentGameState(), game::GameState::Playing);
    engine::Collider2D* wall = nullptr;
    for (auto* c : engine::FindObjectsOfType<engine::Collider2D>()) {
        wall = c->GetGameObject().GetName() == "Solid2" ? c : wall;
    }
    ASSERT_NE(wall, nullptr);
    engine::Collider2D& body = *Player()._bodyActionCollider->_collider.Get();
    for (int bump = 0; bump < 2; ++bump) {
        ASSERT_TRUE(FramesUntil([&] { return !Player().IsJumping(); }));
        Frames(10);
        Player().Jump({6, 8});
        Frames(8);  // past the jump's own vibration, which holds off others for 0.1 s
        const long count = AllocationCounter::Count([&] {
            Player().CollisionEnterBodyAction(engine::Collision2D(wall, &body));
            Frames(5);
        });
        ASSERT_TRUE(Player().IsFalling());
        if (bump == 1) {
            EXPECT_EQ(count, 0) << "the second bump";
        }
    }
}

}  // namespace
