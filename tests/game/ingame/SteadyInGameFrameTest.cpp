#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/audio/AudioManager.h"
#include "game/ingame/ActionCollider2D.h"
#include "support/AllocationCounter.h"
#include "tests/game/ingame/InGameFixture.h"

namespace {

using testing_support::AllocationCounter;

class SteadyInGameFrameTest : public ingame_test::InGameTest {
protected:
    void SetUp() override {
        if (!AllocationCounter::Available()) {
            GTEST_SKIP() << "no allocation hooks in this build";
        }
    }

    // Stage 2 being played, with the sound service as the boot scene makes it (the packaged
    // effects).
    void StartPlaying() {
        auto& audioObject = engine::GameObject::Create("AudioManager");
        auto& audio = audioObject.AddComponent<game::AudioManager>();
        audio._bgmAudioSource = audioObject.AddComponent<engine::AudioSource>();
        audio._seAudioSourceObject = engine::GameObject::Create("Se", &audioObject.GetTransform());
        audio._seAudioSourceCount = 8;
        StartRun(2);
        Frames(120);
        ASSERT_EQ(Manager().CurrentGameState(), game::GameState::Playing);
    }

    // The stage objects of that name (one per stage point), lowest first.
    static std::vector<engine::Transform*> PointParts(std::string_view name) {
        std::vector<engine::Transform*> parts;
        for (auto* c : engine::FindObjectsOfType<engine::Collider2D>()) {
            if (c->GetGameObject().GetName() == name) {
                parts.push_back(&c->GetTransform());
            }
        }
        std::sort(parts.begin(), parts.end(),
                  [](auto* a, auto* b) { return a->GetPosition().y < b->GetPosition().y; });
        return parts;
    }

    // Jumps, and a few frames later puts the climber where its `part` (legs or hand) overlaps
    // `target`.
    void JumpOnto(engine::Transform& part, const engine::Transform& target) {
        ASSERT_TRUE(FramesUntil([&] { return !Player().IsJumping(); }));
        Frames(10);
        Player().Jump({0.5f, 3.0f});
        Frames(3);
        engine::Transform& climber = Player().GetTransform();
        climber.SetPosition(climber.GetPosition() + target.GetPosition() - part.GetPosition());
    }
};

// Standing between jumps and flying through the air, a frame of the in-game scene allocates
// nothing (the jump itself, which starts routines, may).
TEST_F(SteadyInGameFrameTest, StandingAndFlyingFramesAllocateNothing) {
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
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
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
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

// The frames in which a landing or a catch begins, the first of each after the stage is built:
// the contact starts a routine, switches animations and plays a sound read while the stage was
// built, and the catch switches the body's and the legs' colliders off inside the contact's
// callback (their exits queue in the physics world). None of it allocates.
TEST_F(SteadyInGameFrameTest, TheFirstLandingAndCatchAllocateNothing) {
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    const std::vector<engine::Transform*> landings = PointParts("Landing");
    const std::vector<engine::Transform*> holds = PointParts("Hold");
    ASSERT_FALSE(landings.empty());
    ASSERT_FALSE(holds.empty());

    JumpOnto(Player()._legActionCollider->GetTransform(), *landings[0]);
    EXPECT_EQ(AllocationCounter::Count([&] {
                  ASSERT_TRUE(FramesUntil([&] { return Player().IsSuccess(); }, 5));
                  Frames(2);
              }),
              0)
        << "a landing";
    ASSERT_TRUE(FramesUntil([&] { return !Player().IsSuccess(); }));

    JumpOnto(Player()._handActionCollider->GetTransform(), *holds[0]);
    EXPECT_EQ(AllocationCounter::Count([&] {
                  ASSERT_TRUE(FramesUntil([&] { return Player().IsGrabbing(); }, 5));
                  Frames(2);
              }),
              0)
        << "a catch";
}

}  // namespace
