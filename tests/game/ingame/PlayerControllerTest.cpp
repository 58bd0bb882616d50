/*
 * Checks the climber's jumps, bumps, landings, catches and misses inside the real in-game scene.
 * The tests call the controller's contact handlers directly with colliders looked up in the scene,
 * so the outcome does not hang on a flight hitting the right spot, and then run frames until
 * physics brings the climber to rest. Jumps are refused until the climber stands again, so a test
 * waits for the end of one jump before it starts the next. Points and state are read from the
 * manager.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ingame/ActionCollider2D.h"
#include "game/ingame/StagePointContorller.h"
#include "tests/game/ingame/InGameFixture.h"

namespace {

using game::GameState;

class PlayerControllerTest : public ingame_test::InGameTest {
protected:
    // Leaves the climber at rest and the run in Playing, which the jumps need. A failed ASSERT
    // here keeps the test body from running.
    void SetUp() override {
        StartRun(2);  // no tutorial: Playing at once
        Frames(30);   // the climber settles on the floor
        ASSERT_EQ(Manager().CurrentGameState(), GameState::Playing);
    }
    // The collider of the object `name` (under `parent` when given).
    static engine::Collider2D& Area(const std::string& name, const std::string& parent = "") {
        // Returns the first match. Names such as Landing occur under more than one stage point, so
        // those need the parent's name to be told apart. An unknown name throws, which fails the
        // test with that name in the message.
        for (auto* c : engine::FindObjectsOfType<engine::Collider2D>()) {
            const engine::GameObject& o = c->GetGameObject();
            const engine::Transform* p = o.GetTransform().GetParent();
            if (o.GetName() == name &&
                (parent.empty() || (p != nullptr && p->GetGameObject().GetName() == parent))) {
                return *c;
            }
        }
        throw std::runtime_error("no collider " + name);
    }
    engine::Collider2D& OwnBody() { return *Player()._bodyActionCollider->_collider.Get(); }
    engine::Vector2 Velocity() { return Player()._rigidbody->GetVelocity(); }
};

TEST_F(PlayerControllerTest, ABumpSendsTheClimberBackAndDown) {
    struct Case {
        bool safe;
        float expectedX;
    };
    // A jump with x 6 comes back at x -2 outside a safe area and at x -1 inside one; the fall
    // speed is 8 in both cases.
    for (const Case c : {Case{false, -2.0f}, Case{true, -1.0f}}) {
        SCOPED_TRACE(c.safe);
        Frames(30);
        ASSERT_FALSE(Player().IsJumping());
        Player().Jump({6, 8});
        if (c.safe) {
            Player().TriggerEnterBodyAction(Area("SafeArea0"));
        } else {
            // The exit is reported explicitly, so this case does not depend on where the climber
            // happens to stand.
            Player().TriggerExitBodyAction(Area("SafeArea0"));
        }
        Player().CollisionEnterBodyAction(engine::Collision2D(&Area("Solid2"), &OwnBody()));
        EXPECT_TRUE(Player().IsFalling());
        EXPECT_NEAR(Velocity().x, c.expectedX, 1e-4f);
        EXPECT_NEAR(Velocity().y, -8.0f, 1e-4f);
        // With the hand's collider off, a falling climber can't catch a hold.
        EXPECT_FALSE(Player()._handActionCollider->_collider->IsEnabled());
        // A second bump while falling does nothing.
        Player()._rigidbody->SetVelocity({3, 3});
        Player().CollisionEnterBodyAction(engine::Collision2D(&Area("Solid2"), &OwnBody()));
        EXPECT_NEAR(Velocity().x, 3.0f, 1e-4f);
        // A fall still counts as a jump until the climber comes to rest, so both flags clear
        // together.
        ASSERT_TRUE(FramesUntil([&] { return !Player().IsJumping(); }));
        EXPECT_FALSE(Player().IsFalling()) << "coming to rest ends the fall";
    }
    EXPECT_EQ(Manager().PointCount, 0);
}

TEST_F(PlayerControllerTest, JumpsAreTakenOnlyWhilePlayingAndStanding) {
    Manager().ChangeState(GameState::Miss);
    // The climber stands, so the state alone is what refuses this jump.
    Player().Jump({0, 8});
    EXPECT_FALSE(Player().IsJumping());
    Manager().ChangeState(GameState::Playing);

    Player().Jump({0, 8});  // x exactly 0 faces right, as a jump to the right does
    EXPECT_TRUE(Player().IsJumping());
    EXPECT_EQ(Player().GetTransform().GetEulerAngles(), engine::Vector3(0, 180, 0));
    const engine::Vector2 before = Velocity();
    Player().Jump({-5, 5});
    // No frame runs between the two readings, so gravity can't change the velocity and exact
    // equality holds.
    EXPECT_EQ(Velocity(), before) << "a jump mid-jump is ignored";
    ASSERT_TRUE(FramesUntil([&] { return !Player().IsJumping(); }));
    EXPECT_EQ(Manager().PointCount, 0) << "a rest on the floor reaches no point";

    Player().Jump({-5, 5});
    EXPECT_EQ(Player().GetTransform().GetEulerAngles(), engine::Vector3(0, 0, 0));
}

// First arrivals: 3 for a clean landing, 1 after a bump, 1 for a catch; a point pays once.
TEST_F(PlayerControllerTest, PointsForLandingsCatchesAndRepeatVisits) {
    // Waits for the climber to rest; the points are checked after that, and the next jump would be
    // ignored before it.
    auto settle = [&] { return FramesUntil([&] { return !Player().IsJumping(); }); };
    Player().Jump({0, 6});
    // The leg contact names the point reached, although this jump goes straight up from where the
    // climber stands.
    Player().TriggerEnterLegAction(Area("Landing", "StagePoint0"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(Manager().PointCount, 3);

    Player().Jump({0, 6});
    Player().TriggerEnterLegAction(Area("Landing", "StagePoint0"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(Manager().PointCount, 3) << "a point already reached pays nothing";

    Player().Jump({6, 8});
    // The bump comes before the landing, so the new point pays 1 instead of 3 and the total goes
    // from 3 to 4.
    Player().CollisionEnterBodyAction(engine::Collision2D(&Area("Solid2"), &OwnBody()));
    Player().TriggerEnterLegAction(Area("Landing", "StagePoint1"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(Manager().PointCount, 4);

    Player().Jump({-6, 8});
    Player().TriggerEnterHandAction(Area("Hold", "StagePoint2"));
    EXPECT_TRUE(Player().IsGrabbing());
    // Leaving the camera area while hanging is no miss.
    Player().TriggerExitBodyAction(Area("CameraArea"));
    EXPECT_EQ(Manager().CurrentGameState(), GameState::Playing);
    // Both flags have to clear: the climber first hangs, then climbs up, and is free again after
    // that. The catch adds 1, which makes 5.
    ASSERT_TRUE(FramesUntil([&] { return !Player().IsGrabbing() && !Player().IsJumping(); }));
    EXPECT_EQ(Manager().PointCount, 5);
    const auto* point = Area("Hold", "StagePoint2")
                            .GetGameObject()
                            .GetComponentInParent<game::StagePointContorller>();
    // After the climb the climber stands at the position the stage point gives for it, not at the
    // hold.
    EXPECT_NEAR(Player().GetTransform().GetPosition().x, point->ClimbedPointPosition().x, 0.05f);
}

TEST_F(PlayerControllerTest, LeavingTheCameraAreaIsAMissAndAContinueGoesBack) {
    // Taken after the climber has settled, so it is the resting place that the continue has to
    // restore.
    const engine::Vector3 start = Player().GetTransform().GetPosition();
    Player().Jump({3, 3});
    Player().TriggerExitBodyAction(Area("CameraArea"));
    EXPECT_EQ(Manager().CurrentGameState(), GameState::Miss);
    // The miss hides the climber at once; the sprite is shown again by the time play resumes.
    EXPECT_FALSE(Player()._mainSpriteRenderer->IsEnabled());
    // No point reached yet: the continue puts the climber back where the stage starts it.
    Manager().ChangeState(GameState::Continue);
    ASSERT_TRUE(FramesUntil([&] { return Manager().CurrentGameState() == GameState::Playing; }));
    EXPECT_TRUE(Player()._mainSpriteRenderer->IsEnabled());
    EXPECT_FALSE(Player().IsJumping());
    EXPECT_NEAR(Player().GetTransform().GetPosition().x, start.x, 0.05f);
}

}  // namespace
