/*
 * Builds small trees of objects and checks what a change to one transform does to world positions,
 * sibling places, activity and versions elsewhere in the tree. The expected positions are worked
 * out by hand from the local values along the parent chain.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class TransformTest : public testing_support::EngineTest {};

TEST_F(TransformTest, MirrorAboutYFlipsChildrenHorizontally) {
    auto& body = GameObject::Create("body");
    auto& hand = GameObject::Create("hand", &body.GetTransform());
    body.GetTransform().SetPosition({1, 2, 0});
    hand.GetTransform().SetLocalPosition({0.5f, 0.25f, 0});
    EXPECT_EQ(hand.GetTransform().GetPosition(), Vector3(1.5f, 2.25f, 0));

    // The hand's local (0.5, 0.25) turns into (-0.5, 0.25), so its world x goes from 1 + 0.5 to 1
    // - 0.5 while y stays 2.25.
    body.GetTransform().SetLocalEulerAngles({0, 180, 0});
    EXPECT_EQ(hand.GetTransform().GetPosition(), Vector3(0.5f, 2.25f, 0));
    // A half turn about y negates x and leaves y alone, which seen in the XY plane is a mirror.
    // The hand has no rotation of its own, so it has this from its parent.
    EXPECT_TRUE(hand.GetTransform().LocalToWorld().MirrorsXY());
    EXPECT_FALSE(body.GetTransform().GetParent());
}

TEST_F(TransformTest, WorldAndLocalAgreeUnderRotationAndScale) {
    auto& parent = GameObject::Create("parent");
    parent.GetTransform().SetLocalPosition({3, -1, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 0, 90});
    parent.GetTransform().SetLocalScale({2, 2, 1});
    auto& child = GameObject::Create("child", &parent.GetTransform());
    // Scale comes first, then rotation, then position: (1, 0) doubles to (2, 0), turns to (0, 2)
    // and moves by (3, -1) to (3, 1).
    child.GetTransform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(child.GetTransform().GetPosition(), Vector3(3, 1, 0));

    // The way back: the world origin is (-3, 1) from the parent, which turned back and halved
    // gives local (0.5, 1.5). TransformPoint must bring that local value to the origin again.
    child.GetTransform().SetPosition({0, 0, 0});
    EXPECT_EQ(child.GetTransform().GetPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(parent.GetTransform().TransformPoint(child.GetTransform().GetLocalPosition()),
              Vector3(0, 0, 0));
}

TEST_F(TransformTest, ReparentingKeepsWorldPositionAndSiblingOrder) {
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b");
    a.GetTransform().SetPosition({10, 0, 0});
    auto& c1 = GameObject::Create("c1", &a.GetTransform());
    auto& c2 = GameObject::Create("c2", &a.GetTransform());
    auto& c3 = GameObject::Create("c3", &a.GetTransform());
    // The order goes from c1, c2, c3 to c2, c1, c3, so c3 keeps place 2; SetAsLastSibling then
    // makes it c1, c3, c2.
    c2.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(&a.GetTransform().GetChild(0), &c2.GetTransform());
    EXPECT_EQ(c3.GetTransform().GetSiblingIndex(), 2u);
    c2.GetTransform().SetAsLastSibling();
    EXPECT_EQ(&a.GetTransform().GetChild(2), &c2.GetTransform());

    c1.GetTransform().SetLocalPosition({1, 1, 0});
    // By default the world position is kept: 10 + 1 under `a` is x 11, and as `b` was never moved,
    // the local position becomes (11, 1, 0).
    c1.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(c1.GetTransform().GetPosition(), Vector3(11, 1, 0));
    EXPECT_EQ(a.GetTransform().GetChildCount(), 2u);
    // With false the local (11, 1, 0) is kept instead, so under `a` at x 10 the object jumps to x
    // 21. It joins after c3 and c2, not at its old place.
    c1.GetTransform().SetParent(&a.GetTransform(), false);
    EXPECT_EQ(c1.GetTransform().GetPosition(), Vector3(21, 1, 0)) << "local values kept";
    EXPECT_EQ(c1.GetTransform().GetSiblingIndex(), 2u) << "joins as the last child";
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDeactivates) {
    auto& hidden = GameObject::Create("hidden");
    hidden.SetActive(false);
    auto& o = GameObject::Create("o");
    // Moving under an inactive parent changes only the state worked out through the hierarchy; the
    // object's own flag stays set.
    o.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_TRUE(o.GetActiveSelf());
    EXPECT_FALSE(o.IsActiveInHierarchy());
}

TEST_F(TransformTest, VersionGrowsWhenAnAncestorMoves) {
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child", &parent.GetTransform());
    // The child is never written to after this, so the growth can come only from the parent's
    // move. Code that remembers a version can therefore notice changes made higher up.
    const auto before = child.GetTransform().Version();
    parent.GetTransform().SetPosition({1, 0, 0});
    EXPECT_GT(child.GetTransform().Version(), before);
}

}  // namespace
