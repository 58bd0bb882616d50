// Contacts reach the components with contact hooks that are on an object when the contact is
// delivered, however the hooks came and went since the step began.
#include <gtest/gtest.h>

#include <functional>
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

// Counts the collision stays it hears into a count that outlives it.
class StayCounter : public Component {
public:
    int* stays = nullptr;
    void OnCollisionStay2D(const Collision2D&) override { ++*stays; }
};

// A floating body whose collider sits on a child, with a hearer on each of the two objects.
struct PartedBody {
    GameObject* body = nullptr;
    GameObject* part = nullptr;
    StayCounter* bodyHearer = nullptr;
    StayCounter* partHearer = nullptr;
    int bodyStays = 0;
    int partStays = 0;

    void Make(const std::string& name, Vector3 position) {
        body = &GameObject::Create(name);
        body->GetTransform().SetPosition(position);
        FloatingBody(*body);
        part = &Box(name + "Part", {0, 0, 0}, {0.5f, 0.5f}, false, &body->GetTransform());
        bodyHearer = &body->AddComponent<StayCounter>();
        bodyHearer->stays = &bodyStays;
        partHearer = &part->AddComponent<StayCounter>();
        partHearer->stays = &partStays;
    }
};

// At its next stay, makes a change to the other side of the contact.
class SideChanger : public Component {
public:
    std::function<void()> change;
    void OnCollisionStay2D(const Collision2D&) override {
        if (auto run = std::exchange(change, nullptr)) {
            run();
        }
    }
};

TEST_F(ContactHearerTest, WhatTheFirstSidesCallbackChangesOnTheSecondSideHoldsForItsDelivery) {
    // What the second side's objects hear of the stay during which the first side's callback
    // changed them, after steps in which both objects heard every stay.
    struct Case {
        const char* change;
        std::function<void(PartedBody&)> make;
        bool bodyHears;
        bool partHears;
    };
    const Case cases[] = {
        {"deactivate the collider's object", [](PartedBody& s) { s.part->SetActive(false); }, true,
         false},
        {"deactivate the body's object", [](PartedBody& s) { s.body->SetActive(false); }, false,
         false},
        {"destroy the collider's object", [](PartedBody& s) { Destroy(*s.part); }, true, false},
        {"destroy the hearer on the collider's object",
         [](PartedBody& s) { Destroy(*s.partHearer); }, true, false},
        {"destroy the hearer on the body's object", [](PartedBody& s) { Destroy(*s.bodyHearer); },
         false, true},
        {"disable both hearers (disabled components hear)",
         [](PartedBody& s) {
             s.bodyHearer->SetEnabled(false);
             s.partHearer->SetEnabled(false);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        PartedBody x;
        PartedBody y;
        x.Make("x", {0, 0, 0});
        y.Make("y", {0, 0.45f, 0});
        auto& xChanger = x.part->AddComponent<SideChanger>();
        auto& yChanger = y.part->AddComponent<SideChanger>();
        Frames(3);
        ASSERT_GT(x.partStays, 0);
        ASSERT_GT(y.bodyStays, 0);

        // The side of the collider with the older id is told first.
        const ObjectId xId = x.part->GetComponent<BoxCollider2D>()->Id();
        const ObjectId yId = y.part->GetComponent<BoxCollider2D>()->Id();
        const bool xFirst =
            std::pair(xId.index, xId.generation) < std::pair(yId.index, yId.generation);
        PartedBody& second = xFirst ? y : x;
        SideChanger& changer = xFirst ? xChanger : yChanger;
        changer.change = [&] { c.make(second); };
        const int bodyStays = second.bodyStays;
        const int partStays = second.partStays;
        // Up to the frame whose step made the change (not every frame steps).
        for (int i = 0; i < 5 && changer.change; ++i) {
            Frame();
        }
        ASSERT_FALSE(changer.change);
        EXPECT_EQ(second.bodyStays > bodyStays, c.bodyHears);
        EXPECT_EQ(second.partStays > partStays, c.partHears);
        Destroy(*x.body);
        Destroy(*y.body);
        Frame();
    }
}

TEST_F(ContactHearerTest, AColliderInTheRemovedOnesPlaceIsHeardOnItsOwnObjectOnly) {
    Box("ledge", {0, 0, 0}, {2, 0.5f});
    GameObject& first = Box("first", {0, 0.45f, 0}, {0.5f, 0.5f});
    FloatingBody(first);
    auto& firstLog = first.AddComponent<ContactLog>();
    // Waits with its hearer, without a collider yet.
    GameObject& next = GameObject::Create("next");
    next.GetTransform().SetPosition({0, 0.45f, 0});
    FloatingBody(next);
    auto& nextLog = next.AddComponent<ContactLog>();
    Frames(3);
    ASSERT_GT(firstLog.stays, 0);
    firstLog.Take();

    // The collider goes (its object and hearer stay), and the next collider takes its place in
    // the world, touching the same ledge.
    Destroy(*first.GetComponent<BoxCollider2D>());
    Frame();
    EXPECT_EQ(firstLog.Take(), Events{"CollisionExit:ledge"});
    const int before = firstLog.stays;
    next.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
    Frames(3);
    EXPECT_EQ(nextLog.Take(), Events{"CollisionEnter:ledge"});
    EXPECT_GT(nextLog.stays, 0);
    EXPECT_EQ(firstLog.stays, before);
    EXPECT_TRUE(firstLog.Take().empty());
}

}  // namespace
