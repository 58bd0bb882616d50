// A steady physics frame allocates nothing: bodies at rest and in flight, stays of collisions and
// triggers delivered to components, a compound body with child areas.
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using physics_test::Box;
using testing_support::AllocationCounter;

class SteadyPhysicsTest : public testing_support::EngineTest {};

TEST_F(SteadyPhysicsTest, ContactsAndStaysAllocateNothing) {
    if (!AllocationCounter::Available()) {
        GTEST_SKIP() << "no allocation hooks in this build";
    }
    Box("floor", {0, 0, 0}, {20, 1}).SetTag("Stage");
    Box("area", {0, 1, 0}, {20, 4}, true).SetTag("CameraArea");
    GameObject& crate = Box("crate", {-3, 1.2f, 0}, {1, 1});
    crate.AddComponent<Rigidbody2D>().SetFreezeRotation(true);
    auto& crateLog = crate.AddComponent<physics_test::ContactLog>();
    GameObject& chara = GameObject::Create("chara");
    chara.GetTransform().SetPosition({3, 1.5f, 0});
    auto& rb = chara.AddComponent<Rigidbody2D>();
    rb.SetGravityScale(0.0f);
    Box("legs", {0, -0.5f, 0}, {0.4f, 0.1f}, true, &chara.GetTransform());
    Box("body", {0, 0, 0}, {0.4f, 0.8f}, false, &chara.GetTransform());
    chara.AddComponent<physics_test::ContactLog>();
    Frames(30);  // everything has touched once; buffers have grown
    crateLog.events.reserve(64);
    rb.SetVelocity({0.0f, 0.3f});  // drifts up inside the area
    Frames(2);
    const int staysBefore = crateLog.stays;
    EXPECT_EQ(AllocationCounter::Count([&] { Frames(30); }), 0);
    EXPECT_GT(crateLog.stays, staysBefore) << "the crate kept touching the floor and the area";
}

}  // namespace
