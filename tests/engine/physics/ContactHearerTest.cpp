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

// Writes its number into a shared list at each collision enter and stay; the one told to adds
// another (number 99) to its object at its first enter.
class Numbered : public Component {
public:
    std::vector<int>* heard = nullptr;
    int number = 0;
    bool addsOne = false;
    void OnCollisionEnter2D(const Collision2D&) override {
        heard->push_back(number);
        if (std::exchange(addsOne, false)) {
            auto& added = GetGameObject().AddComponent<Numbered>();
            added.heard = heard;
            added.number = 99;
        }
    }
    void OnCollisionStay2D(const Collision2D&) override { heard->push_back(number); }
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

TEST_F(ContactHearerTest, AnObjectsHearersHearInComponentOrderAndOneAddedMeanwhileFromTheNextStep) {
    // Few hearers and more than a delivery keeps on the stack.
    for (const int count : {2, 7}) {
        SCOPED_TRACE(count);
        GameObject& ledge = Box("ledge", {0, 0, 0}, {2, 0.5f});
        GameObject& body = Box("body", {0, 0.45f, 0}, {0.5f, 0.5f});
        FloatingBody(body);
        std::vector<int> heard;
        std::vector<int> order;
        for (int i = 0; i < count; ++i) {
            auto& n = body.AddComponent<Numbered>();
            n.heard = &heard;
            n.number = i;
            n.addsOne = i == 1;
            order.push_back(i);
        }
        Frames(2);
        ASSERT_GE(heard.size(), order.size());
        EXPECT_EQ(std::vector<int>(heard.begin(), heard.begin() + count), order) << "the enter";
        heard.clear();
        Frames(2);
        order.push_back(99);
        ASSERT_GE(heard.size(), order.size());
        EXPECT_EQ(std::vector<int>(heard.begin(), heard.begin() + count + 1), order) << "a stay";
        Destroy(ledge);
        Destroy(body);
        Frame();
    }
}

}  // namespace
