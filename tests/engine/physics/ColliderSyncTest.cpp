// Colliders follow whatever code does to them after they have settled: the world syncs only
// what changed, so each way of changing a collider is checked after steps in which nothing did.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using physics_test::Box;

// Each test builds a small hierarchy, lets it run until nothing changes, makes one change and asks
// the world by name and point where the collider now is. At is the shared probe: it goes through a
// point query, so it sees the world's own shapes and not merely the transforms. The first test
// covers colliders without a body, and the others cover colliders on child objects as bodies are
// added, moved and destroyed above them. Frames between change and check let steps run and
// deferred destruction happen.
class ColliderSyncTest : public testing_support::EngineTest {
protected:
    // Whether the world has a collider of `name` at `point`.
    static bool At(const char* name, Vector2 point) {
        // Several colliders may cover the point, so all of them are collected and one match is
        // enough. Names must therefore be unique among the live objects of a test.
        std::vector<Ref<Collider2D>> found;
        Physics2D::OverlapPoint(point, found);
        for (const Ref<Collider2D>& c : found) {
            if (c->GetGameObject().GetName() == name) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(ColliderSyncTest, StaticCollidersFollowEveryKindOfChange) {
    struct Case {
        const char* what;
        std::function<void(GameObject& stage, GameObject& ledge, GameObject& other)> change;
        Vector2 now;  // a point in the ledge afterwards (it starts at (1, 1), 1 x 1)
        bool stillAtStart;
    };
    const Case cases[] = {
        {"its own position",
         [](GameObject&, GameObject& ledge, GameObject&) {
             ledge.GetTransform().SetPosition({4, 1, 0});
         },
         {4, 1},
         false},
        {"its parent's position",
         [](GameObject& stage, GameObject&, GameObject&) {
             stage.GetTransform().SetPosition({0, -3, 0});
         },
         {1, -2},
         false},
        {"a new parent, which then moves",
         [this](GameObject&, GameObject& ledge, GameObject& other) {
             // Passing false keeps the local position, so the ledge jumps to (6, 6). The two
             // frames after it let the world take in the new parent before that parent moves, and
             // (-5, 0) + (1, 1) gives (-4, 1).
             ledge.GetTransform().SetParent(&other.GetTransform(), false);  // (1, 1) from (5, 5)
             Frames(2);
             other.GetTransform().SetPosition({-5, 0, 0});
         },
         {-4, 1},
         false},
        {"its shape",
         [](GameObject&, GameObject& ledge, GameObject&) {
             // Centred on x = 1, a width of 7 spans -2.5 to 4.5: it covers 3.5, which the old span
             // of 0.5 to 1.5 did not, and still covers the start.
             ledge.GetComponent<BoxCollider2D>()->SetSize({7, 1});
         },
         {3.5f, 1},
         true},
        {"its offset",
         [](GameObject&, GameObject& ledge, GameObject&) {
             ledge.GetComponent<BoxCollider2D>()->SetOffset({0, 2});
         },
         {1, 3},
         false},
    };
    for (const Case& c : cases) {
        GameObject& stage = GameObject::Create("stage");
        GameObject& ledge = Box("ledge", {1, 1, 0}, {1, 1}, false, &stage.GetTransform());
        GameObject& other = GameObject::Create("other");
        other.GetTransform().SetPosition({5, 5, 0});
        Frames(10);
        ASSERT_TRUE(At("ledge", {1, 1})) << c.what;
        c.change(stage, ledge, other);
        // No frame has run since the change, so the query itself has to see it. The check after
        // the steps shows that stepping keeps the result.
        EXPECT_TRUE(At("ledge", c.now)) << c.what;
        Frames(3);
        EXPECT_TRUE(At("ledge", c.now)) << c.what << ", after steps";
        EXPECT_EQ(At("ledge", {1, 1}), c.stillAtStart) << c.what;
        Destroy(stage);
        Destroy(other);
        // Destruction is deferred. Without this frame the old ledge could still answer to the same
        // name in the next case.
        Frame();
    }
}

TEST_F(ColliderSyncTest, CollidersJoinABodyAddedAboveThemAndLeaveItWhenItGoes) {
    GameObject& crate = GameObject::Create("crate");
    crate.GetTransform().SetPosition({0, 2, 0});
    GameObject& side = Box("side", {1, 0, 0}, {0.5f, 0.5f}, false, &crate.GetTransform());
    auto* collider = side.GetComponent<BoxCollider2D>();
    Frames(10);
    EXPECT_EQ(collider->GetAttachedRigidbody(), nullptr);

    auto& rb = physics_test::FloatingBody(crate);
    rb.SetVelocity({0, -5});
    Frames(7);  // six steps of 0.02 s: 0.6 down
    EXPECT_EQ(collider->GetAttachedRigidbody(), &rb);
    // The side started at (1, 2) and covered y from 1.75 to 2.25, so a shape left behind would
    // miss 1.4.
    EXPECT_TRUE(At("side", {1, 1.4f})) << "the child collider moves with its new body";

    Destroy(rb);
    Frames(2);
    EXPECT_EQ(collider->GetAttachedRigidbody(), nullptr);
    // Read back rather than computed, because the body may have fallen further before its
    // destruction took effect.
    const Vector3 where = side.GetTransform().GetPosition();
    EXPECT_TRUE(At("side", {where.x, where.y})) << "static again, where the body left it";
    crate.GetTransform().SetPosition({-3, 0, 0});
    EXPECT_TRUE(At("side", {-2, 0}));
}

TEST_F(ColliderSyncTest, AChildColliderMovedOnAMovingBodyMovesItsShape) {
    GameObject& chara = GameObject::Create("chara");
    auto& rb = physics_test::FloatingBody(chara);
    GameObject& hand = Box("hand", {0.5f, 0, 0}, {0.2f, 0.2f}, true, &chara.GetTransform());
    rb.SetVelocity({1, 0});
    Frames(30);
    const float x = rb.GetPosition().x;
    // Guards the next check: from here x + 0.5 is above 0.9, well outside the 0.4 to 0.6 the hand
    // covered at the start.
    ASSERT_GT(x, 0.4f);
    EXPECT_TRUE(At("hand", {x + 0.5f, 0}));
    hand.GetTransform().SetLocalPosition({0, 1, 0});
    Frames(2);
    // The body is still moving, so its position is read again after the frames.
    EXPECT_TRUE(At("hand", {rb.GetPosition().x, 1}));
    EXPECT_FALSE(At("hand", {rb.GetPosition().x + 0.5f, 0}));
}

// Two bodies whose colliders lie between each other's in the world's table: a body that goes
// takes none of the other's colliders with it, and one that comes in its place gets its own.
TEST_F(ColliderSyncTest, ABodyThatGoesLeavesOnlyItsOwnCollidersStatic) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    b.GetTransform().SetPosition({5, 0, 0});
    std::vector<std::pair<const char*, GameObject*>> parts;
    // The order of creation alternates the owners. The letter picks the owner and the digit the
    // side, so b2 sits at (5 + 1, 0).
    for (const char* name : {"a1", "b1", "a2", "b2"}) {
        GameObject& owner = name[0] == 'a' ? a : b;
        const float x = name[1] == '1' ? -1.0f : 1.0f;
        parts.emplace_back(name, &Box(name, {x, 0, 0}, {0.5f, 0.5f}, false, &owner.GetTransform()));
    }
    // Null stands for a static collider. Positions are read at each call, so the same check works
    // while a body is falling.
    const auto expectHosts = [&](Rigidbody2D* onA, Rigidbody2D* onB, const char* when) {
        for (const auto& [name, o] : parts) {
            const Vector3 p = o->GetTransform().GetPosition();
            EXPECT_EQ(o->GetComponent<BoxCollider2D>()->GetAttachedRigidbody(),
                      name[0] == 'a' ? onA : onB)
                << name << " " << when;
            EXPECT_TRUE(At(name, {p.x, p.y})) << name << " " << when;
        }
    };
    Rigidbody2D* bodyA = &physics_test::FloatingBody(a);
    Rigidbody2D& bodyB = physics_test::FloatingBody(b);
    Frames(2);
    expectHosts(bodyA, &bodyB, "with both bodies");

    Destroy(*bodyA);
    Frames(2);
    expectHosts(nullptr, &bodyB, "after a's body went");

    bodyA = &physics_test::FloatingBody(a);  // takes the place a's first body left
    bodyA->SetVelocity({0, -5});
    Frames(7);
    // The fall must exceed the half height of 0.25, or colliders left at their old place would
    // still pass the position check.
    ASSERT_LT(a.GetTransform().GetPosition().y, -0.3f);
    expectHosts(bodyA, &bodyB, "with a's second body, after a fall");

    Destroy(bodyB);
    Frames(2);
    expectHosts(bodyA, nullptr, "after b's body went");
}

}  // namespace
