/*
 * Runs bodies through the 2D physics loop and compares their velocity and position with figures
 * worked out by hand. Time has two rates: Frame and Frames advance the engine in frames of 1/60 s,
 * while physics moves in fixed steps of 0.02 s, so the first frame runs no step and 60 frames run
 * 50. A test builds an object with its body, sets values, runs frames and reads the result back
 * from the body, the transform or both. Tests that loop over cases destroy the object and run a
 * frame before building the next, so that cases do not meet each other.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsSystem.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using physics_test::Box;

class RigidbodyTest : public testing_support::EngineTest {};

TEST_F(RigidbodyTest, ImpulseChangesVelocityAtOnceByImpulseOverMass) {
    // Freezing the rotation of a built body keeps the mass that was set.
    for (const bool freeze : {false, true}) {
        GameObject& o = GameObject::Create("ball");
        o.AddComponent<CircleCollider2D>();
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.SetGravityScale(0.0f);
        rb.SetMass(2.0f);
        // Lets the engine build the body first, so that the freeze below changes an existing body
        // and could disturb its mass.
        Frame();
        rb.SetFreezeRotation(freeze);
        rb.AddForce({6.0f, 8.0f}, ForceMode2D::Impulse);
        // Read before another frame runs, so the impulse has to act without a step: (6, 8) / mass
        // 2 = (3, 4).
        EXPECT_EQ(rb.GetVelocity(), Vector2(3.0f, 4.0f)) << "frozen: " << freeze;
        const Vector3 start = o.GetTransform().GetPosition();
        Frames(6);  // five fixed steps of 0.02 s, no gravity, nothing to hit
        EXPECT_EQ(rb.GetVelocity(), Vector2(3.0f, 4.0f));
        EXPECT_NEAR(o.GetTransform().GetPosition().x - start.x, 3.0f * 0.1f, 1e-4f);
        EXPECT_NEAR(o.GetTransform().GetPosition().y - start.y, 4.0f * 0.1f, 1e-4f);
        Destroy(o);
        Frame();
    }
}

TEST_F(RigidbodyTest, GravityScaleScalesTheFall) {
    struct Case {
        float scale;
        float expectedVy;  // after 50 steps (1 s)
    };
    for (const Case c : {Case{1.0f, -9.81f}, Case{0.0f, 0.0f}, Case{0.5f, -4.905f}}) {
        GameObject& o = GameObject::Create("faller");
        o.AddComponent<CircleCollider2D>();
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.SetGravityScale(c.scale);
        // 60 frames make 50 steps of 0.02 s, so the fall lasts one second and the speed equals the
        // scaled gravity: 0.5 * -9.81 = -4.905.
        Frames(60);
        EXPECT_NEAR(rb.GetVelocity().y, c.expectedVy, 1e-3f) << "gravity scale " << c.scale;
        EXPECT_EQ(rb.GetVelocity().x, 0.0f);
        Destroy(o);
        Frame();
    }
}

TEST_F(RigidbodyTest, BodyRestingOnABoxSleepsWithExactlyZeroVelocity) {
    Box("floor", {0, 0, 0}, {10, 1});
    GameObject& o = Box("crate", {0.3f, 2.0f, 0}, {1, 1});
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetFreezeRotation(true);
    Frame();
    // Two frames are needed: the first ends at 1/60 s, short of a 0.02 s step, and the second
    // reaches 1/30 s and runs one.
    Frame();
    ASSERT_LT(rb.GetVelocity().y, 0.0f);
    int frames = 2;
    // The cap of 600 frames ends the loop if the crate never sleeps; the checks below then fail
    // instead of the test hanging.
    while (!rb.IsSleeping() && frames < 600) {
        Frame();
        ++frames;
    }
    EXPECT_LT(frames, 300) << "the crate should come to rest and sleep within 5 seconds";
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_EQ(rb.GetVelocity().x, 0.0f);
    EXPECT_EQ(rb.GetVelocity().y, 0.0f);
    // The floor is 1 high and centred on 0, so its top is at 0.5; half the crate's height on top
    // of that puts its centre at 1.0.
    EXPECT_NEAR(o.GetTransform().GetPosition().y, 1.0f, 0.02f);  // on top of the floor
}

TEST_F(RigidbodyTest, SettingThePositionTeleportsTheBody) {
    GameObject& o = GameObject::Create("ball");
    o.AddComponent<CircleCollider2D>();
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetGravityScale(0.0f);
    Frames(3);
    // The body has been through steps by now, so the new position must replace the one that
    // physics holds and must not be overwritten by it.
    o.GetTransform().SetPosition({5.0f, -2.0f, 1.0f});
    Frames(3);
    EXPECT_EQ(rb.GetPosition(), Vector2(5.0f, -2.0f));
    EXPECT_EQ(o.GetTransform().GetPosition(), Vector3(5.0f, -2.0f, 1.0f));  // z is kept
}

TEST_F(RigidbodyTest, ValuesSetBeforeTheBodyExistsAreApplied) {
    GameObject* made = nullptr;
    Rigidbody2D* rb = nullptr;
    {
        // While the batch is open the body is not built yet, so the three calls below must be
        // remembered and applied when the scope ends. The pointers are declared outside because
        // the checks come after that scope.
        LifecycleBatch batch;
        made = &GameObject::Create("late");
        rb = &made->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0.0f);
        rb->SetVelocity({1.0f, 0.0f});
        rb->AddForce({1.0f, 0.0f}, ForceMode2D::Impulse);
    }
    // The velocity and the impulse add up in the order they were given: 1 + 1 / mass 1 = 2. No
    // mass is set, so this also relies on the default of 1.
    EXPECT_EQ(rb->GetVelocity(), Vector2(2.0f, 0.0f));
    Frames(6);
    // Six frames are 0.1 s, or five steps, and 2 * 0.1 = 0.2.
    EXPECT_NEAR(made->GetTransform().GetPosition().x, 0.2f, 1e-4f);
}

TEST_F(RigidbodyTest, BodyTypesDecideWhatMovesThem) {
    struct Case {
        RigidbodyType2D type;
        Vector2 expected;  // position after 50 steps with velocity (1, 0) set
    };
    // The gravity scale is left alone, so an unchanged y shows that neither type falls. The
    // kinematic body covers 1 * 1 s = 1, while the static one ignores the velocity it was given.
    for (const Case c : {Case{RigidbodyType2D::Kinematic, {1.0f, 0.0f}},
                         Case{RigidbodyType2D::Static, {0.0f, 0.0f}}}) {
        GameObject& o = GameObject::Create("body");
        o.AddComponent<CircleCollider2D>();
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.SetBodyType(c.type);
        rb.SetVelocity({1.0f, 0.0f});
        Frames(60);
        EXPECT_NEAR(rb.GetPosition().x, c.expected.x, 1e-4f) << static_cast<int>(c.type);
        EXPECT_NEAR(rb.GetPosition().y, c.expected.y, 1e-4f)
            << "no gravity for " << static_cast<int>(c.type);
        Destroy(o);
        Frame();
    }
}

TEST_F(RigidbodyTest, AForceActsOverOneStep) {
    GameObject& o = GameObject::Create("pushed");
    o.AddComponent<CircleCollider2D>();
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetGravityScale(0.0f);
    rb.SetMass(2.0f);
    Frame();  // no fixed step in the first 1/60 s frame
    rb.AddForce({10.0f, 0.0f});
    EXPECT_EQ(rb.GetVelocity(), Vector2{});
    // Brings the time to 1/30 s, which runs exactly one step; the next frame reaches 0.05 s and
    // runs exactly one more.
    Frame();
    // Force / mass * step: 10 / 2 * 0.02 = 0.1. The same value after the second step shows that
    // the force did not act twice.
    EXPECT_NEAR(rb.GetVelocity().x, 10.0f / 2.0f * 0.02f, 1e-5f);
    Frame();
    EXPECT_NEAR(rb.GetVelocity().x, 0.1f, 1e-5f) << "forces are cleared after the step";
}

TEST_F(RigidbodyTest, AngularVelocityTurnsTheObject) {
    GameObject& o = GameObject::Create("wheel");
    o.AddComponent<CircleCollider2D>();
    auto& rb = physics_test::FloatingBody(o);
    rb.SetAngularVelocity(90.0f);
    Frames(60);  // 50 steps: one second
    EXPECT_NEAR(rb.GetAngularVelocity(), 90.0f, 1e-3f);
    EXPECT_NEAR(o.GetTransform().GetEulerAngles().z, 90.0f, 0.01f);
}

TEST_F(RigidbodyTest, MovePositionGetsThereThroughOneStepAndKeepsTheVelocity) {
    auto& physics = GetEngine().GetSystem<PhysicsSystem>();
    Box("wall", {3, 0, 0}, {1, 4});  // its face at x = 2.5
    struct Case {
        const char* what;
        RigidbodyType2D type;
        float gravityScale;
        Vector2 start;
        Vector2 target;
        Vector2 expected;
        float tolerance;
    };
    using enum RigidbodyType2D;
    // The wall case ends at 2.25 because the ball's radius of 0.25 is kept clear of the wall's
    // face at 2.5. The teleport case has a tolerance of 0, so it must land exactly on the target.
    const Case cases[] = {
        {"kinematic", Kinematic, 0, {0, 0}, {1.0f, 0.5f}, {1.0f, 0.5f}, 1e-4f},
        {"dynamic", Dynamic, 0, {0, 0}, {-1.0f, 0.5f}, {-1.0f, 0.5f}, 1e-4f},
        {"dynamic under gravity", Dynamic, 1, {0, 0}, {0.5f, -1.0f}, {0.5f, -1.0f}, 1e-4f},
        {"further than a step may go: a teleport", Kinematic, 0, {0, 0}, {-20, 3}, {-20, 3}, 0},
        {"into the wall: it stops there", Dynamic, 0, {1, 0}, {2.9f, 0}, {2.25f, 0}, 0.02f},
    };
    for (const Case& c : cases) {
        GameObject& o = GameObject::Create("mover");
        o.GetTransform().SetPosition({c.start.x, c.start.y, 0});
        o.AddComponent<CircleCollider2D>().SetRadius(0.25f);
        auto& rb = physics_test::FloatingBody(o);
        rb.SetBodyType(c.type);
        // Calling FixedStep directly gives exactly one step whatever the frame time is. This one
        // runs before the gravity scale and velocity are set, so neither has moved the body when
        // its position is noted.
        physics.FixedStep(0.02f);
        rb.SetGravityScale(c.gravityScale);
        rb.SetVelocity({0.0f, 0.5f});
        const Vector2 before = rb.GetPosition();
        rb.MovePosition({100.0f, 100.0f});
        rb.MovePosition(c.target);  // the last call wins
        EXPECT_EQ(rb.GetPosition(), before) << c.what << ": nothing moves before the step";
        physics.FixedStep(0.02f);
        EXPECT_NEAR(rb.GetPosition().x, c.expected.x, c.tolerance) << c.what;
        EXPECT_NEAR(rb.GetPosition().y, c.expected.y, c.tolerance) << c.what;
        EXPECT_NEAR(o.GetTransform().GetPosition().x, c.expected.x, c.tolerance) << c.what;
        EXPECT_NEAR(rb.GetVelocity().x, 0.0f, 1e-5f) << c.what;
        // The velocity needed for the move must not remain, nor may gravity add to it: one step at
        // full gravity would take 9.81 * 0.02 = 0.196 off the 0.5.
        EXPECT_NEAR(rb.GetVelocity().y, 0.5f, 1e-5f) << c.what;
        Destroy(o);
        Frame();
    }
}

TEST_F(RigidbodyTest, WorldGravityIsEarthsDownwards) {
    // The fall speeds expected in GravityScaleScalesTheFall are built on this value.
    EXPECT_EQ(GetEngine().GetSystem<PhysicsSystem>().GetGravity(), Vector2(0.0f, -9.81f));
}

}  // namespace
