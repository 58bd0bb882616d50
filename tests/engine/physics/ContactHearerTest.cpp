// Contacts reach the components with contact hooks that are on an object when the contact is
// delivered, however the hooks came and went since the step began.
#include <gtest/gtest.h>

#include <utility>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using physics_test::Box;
using physics_test::ContactLog;
using physics_test::FloatingBody;
using Events = std::vector<std::string>;

class ContactHearerTest : public testing_support::EngineTest {};

// On its first collision, gives the other object a ContactLog.
class LogGiver : public Component {
public:
    ContactLog* given = nullptr;
    void OnCollisionEnter2D(const Collision2D& c) override {
        if (given == nullptr && c.GetGameObject() != nullptr) {
            given = &c.GetGameObject()->AddComponent<ContactLog>();
        }
    }
};

class TriggerStays : public Component {
public:
    int stays = 0;
    void OnTriggerStay2D(Collider2D&) override { ++stays; }
};

TEST_F(ContactHearerTest, AHearerAddedByTheFirstSideHearsTheSecondSideOfTheSameContact) {
    GameObject& body = Box("body", {0, 0.45f, 0}, {0.5f, 0.5f});
    FloatingBody(body);
    GameObject& ledge = Box("ledge", {0, 0, 0}, {2, 0.5f});
    // The side of the collider with the older id is told first: that one gives the other side,
    // where nobody listened when the step began, a log.
    const ObjectId b = body.GetComponent<BoxCollider2D>()->Id();
    const ObjectId l = ledge.GetComponent<BoxCollider2D>()->Id();
    const bool bodyFirst = std::pair(b.index, b.generation) < std::pair(l.index, l.generation);
    GameObject& first = bodyFirst ? body : ledge;
    auto& giver = first.AddComponent<LogGiver>();
    Frames(2);
    ASSERT_NE(giver.given, nullptr);
    EXPECT_EQ(&giver.given->GetGameObject(), bodyFirst ? &ledge : &body);
    EXPECT_EQ(giver.given->Take(), Events{"CollisionEnter:" + first.GetName()});
    Frames(2);
    EXPECT_GT(giver.given->stays, 0);
}

TEST_F(ContactHearerTest, DestroyingOneHearerLeavesTheOthersOnTheObjectListening) {
    GameObject& area = Box("area", {0, 0, 0}, {2, 2}, true);
    auto& log = area.AddComponent<ContactLog>();
    auto& stays = area.AddComponent<TriggerStays>();
    GameObject& mover = Box("mover", {0, 0, 0}, {0.5f, 0.5f});
    FloatingBody(mover);
    Frames(2);
    EXPECT_EQ(log.Take(), Events{"TriggerEnter:mover"});

    Destroy(log);
    Frame();
    const int before = stays.stays;
    Frames(2);
    EXPECT_GT(stays.stays, before);

    // Once the last one is gone the object hears nothing, and a new one hears from its next step.
    Destroy(stays);
    Frame();
    auto& late = area.AddComponent<ContactLog>();
    Frames(2);
    EXPECT_TRUE(late.Take().empty()) << "the contact began before it came";
    EXPECT_GT(late.stays, 0);
}

}  // namespace
