// Contacts while callbacks change the world: colliders disabled or destroyed from inside a
// callback, child colliders of a compound body leaving, bad values reaching the solver.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using physics_test::Box;
using physics_test::ContactLog;
using physics_test::FloatingBody;
using Events = std::vector<std::string>;

// Runs `action` on its first trigger enter.
class OnFirstEnter : public Component {
public:
    std::function<void()> action;
    void OnTriggerEnter2D(Collider2D&) override {
        if (action) {
            std::exchange(action, nullptr)();
        }
    }
};

class ContactLifetimeTest : public testing_support::EngineTest {};

// The object of the body hears the exits of its child colliders as it heard their enters.
TEST_F(ContactLifetimeTest, TheBodysObjectHearsTheExitWhenAChildColliderLeaves) {
    struct Case {
        const char* name;
        std::function<void(GameObject& hand)> leave;
        int frames;  // to let a deferred destroy happen
    };
    const Case cases[] = {
        {"disable", [](GameObject& hand) { hand.GetComponent<BoxCollider2D>()->SetEnabled(false); },
         0},
        {"deactivate", [](GameObject& hand) { hand.SetActive(false); }, 0},
        {"destroy", [](GameObject& hand) { Destroy(hand); }, 1},
    };
    for (const Case& c : cases) {
        GameObject& area = Box("area", {1, 0, 0}, {1, 1}, true);
        GameObject& player = GameObject::Create("player");
        FloatingBody(player);
        auto& playerLog = player.AddComponent<ContactLog>();
        GameObject& hand = Box("hand", {1, 0, 0}, {0.2f, 0.2f}, true, &player.GetTransform());
        Frames(2);
        ASSERT_EQ(playerLog.Take(), Events{"TriggerEnter:area"}) << c.name;
        c.leave(hand);
        Frames(c.frames);
        EXPECT_EQ(playerLog.Take(), Events{"TriggerExit:area"}) << c.name;
        Destroy(player);
        Destroy(area);
        Frame();
    }
}

// A callback that disables its own collider: every component on both sides hears the enter of
// that step first and the exit after it, never the exit alone or the exit before the enter.
TEST_F(ContactLifetimeTest, DisablingTheColliderInsideItsEnterKeepsEnterBeforeExitEverywhere) {
    GameObject& area = Box("area", {0, 0, 0}, {2, 2}, true);
    auto& areaLog = area.AddComponent<ContactLog>();
    GameObject& mover = Box("mover", {5, 0, 0}, {0.5f, 0.5f});
    FloatingBody(mover);
    auto& disabler = mover.AddComponent<OnFirstEnter>();
    disabler.action = [&] { mover.GetComponent<BoxCollider2D>()->SetEnabled(false); };
    auto& moverLog = mover.AddComponent<ContactLog>();  // after the disabler on the same object
    Frame();
    mover.GetTransform().SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_EQ(moverLog.Take(), (Events{"TriggerEnter:area", "TriggerExit:area"}));
    EXPECT_EQ(areaLog.Take(), (Events{"TriggerEnter:mover", "TriggerExit:mover"}));
    Frames(2);
    EXPECT_TRUE(moverLog.Take().empty());
    EXPECT_TRUE(areaLog.Take().empty());
}

// A callback of one pair's enter disables a collider whose own enter of the same step was not
// delivered yet: that pair is never announced, so its exit is not either.
TEST_F(ContactLifetimeTest, APairDroppedBeforeItsEnterWasDeliveredGivesNoExit) {
    GameObject& mover = Box("mover", {5, 0, 0}, {0.5f, 0.5f});
    FloatingBody(mover);
    auto& moverLog = mover.AddComponent<ContactLog>();
    GameObject& first = Box("first", {0, 0, 0}, {2, 2}, true);
    GameObject& second = Box("second", {0, 0, 0}, {2, 2}, true);
    auto& firstLog = first.AddComponent<ContactLog>();
    auto& secondLog = second.AddComponent<ContactLog>();
    // Whichever area hears its enter first switches the other one off.
    first.AddComponent<OnFirstEnter>().action = [&] {
        if (secondLog.events.empty()) {
            second.GetComponent<BoxCollider2D>()->SetEnabled(false);
        }
    };
    second.AddComponent<OnFirstEnter>().action = [&] {
        if (firstLog.events.empty()) {
            first.GetComponent<BoxCollider2D>()->SetEnabled(false);
        }
    };
    Frame();
    mover.GetTransform().SetPosition({0, 0, 0});
    Frames(2);
    const Events mover1 = moverLog.Take();
    ASSERT_EQ(mover1.size(), 1u) << "one enter, and no exit of the pair that was never entered";
    const Events& winner = mover1[0] == "TriggerEnter:first" ? firstLog.events : secondLog.events;
    const Events& loser = mover1[0] == "TriggerEnter:first" ? secondLog.events : firstLog.events;
    EXPECT_EQ(winner, Events{"TriggerEnter:mover"});
    EXPECT_TRUE(loser.empty());
}

// One enter callback switches off a whole group of areas that the same step also entered: every
// log ends balanced, with each exit after its enter and none without one.
TEST_F(ContactLifetimeTest, SwitchingOffAGroupFromACallbackLeavesEveryLogBalanced) {
    GameObject& mover = Box("mover", {5, 0, 0}, {0.5f, 0.5f});
    FloatingBody(mover);
    auto& moverLog = mover.AddComponent<ContactLog>();
    GameObject& group = GameObject::Create("group");
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 20; ++i) {
        GameObject& area =
            Box("area" + std::to_string(i), {0, 0, 0}, {2, 2}, true, &group.GetTransform());
        logs.push_back(&area.AddComponent<ContactLog>());
        area.AddComponent<OnFirstEnter>().action = [&group] { group.SetActive(false); };
    }
    logs.push_back(&moverLog);
    Frame();
    mover.GetTransform().SetPosition({0, 0, 0});
    Frames(3);
    for (ContactLog* log : logs) {
        int inside = 0;
        for (const std::string& e : log->events) {
            inside += e.starts_with("TriggerEnter") ? 1 : -1;
            EXPECT_GE(inside, 0) << log->GetGameObject().GetName() << ": an exit before its enter";
        }
        if (log != &moverLog) {
            EXPECT_LE(log->events.size(), 1u) << "an inactive area hears no exit of its own";
        }
    }
    int moverInside = 0;
    for (const std::string& e : moverLog.events) {
        moverInside += e.starts_with("TriggerEnter") ? 1 : -1;
    }
    EXPECT_EQ(moverInside, 0) << "the mover is in no area any more";
    EXPECT_FALSE(moverLog.events.empty());
}

// Values that are not finite numbers are refused where they enter, so one bad value cannot turn
// every position in the world into NaN (or trip the solver's own checks).
TEST_F(ContactLifetimeTest, NonFiniteSettingsLeaveTheWorldFinite) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<void(Rigidbody2D&, BoxCollider2D&)> spoil;
    };
    const Case cases[] = {
        {"gravity scale NaN", [](Rigidbody2D& rb, BoxCollider2D&) { rb.SetGravityScale(kNaN); }},
        {"gravity scale inf", [](Rigidbody2D& rb, BoxCollider2D&) { rb.SetGravityScale(kInf); }},
        {"friction NaN", [](Rigidbody2D&, BoxCollider2D& box) { box.SetFriction(kNaN); }},
        {"friction negative", [](Rigidbody2D&, BoxCollider2D& box) { box.SetFriction(-1.0f); }},
        {"bounciness NaN", [](Rigidbody2D&, BoxCollider2D& box) { box.SetBounciness(kNaN); }},
        {"offset NaN",
         [](Rigidbody2D&, BoxCollider2D& box) {
             box.SetOffset({kNaN, 0});
         }},
        {"offset inf",
         [](Rigidbody2D&, BoxCollider2D& box) {
             box.SetOffset({0, kInf});
         }},
        {"gravity NaN",
         [](Rigidbody2D&, BoxCollider2D&) {
             Engine::Current().GetSystem<PhysicsSystem>().SetGravity({0, kNaN});
         }},
    };
    for (const Case& c : cases) {
        GameObject& floor = Box("floor", {0, 0, 0}, {10, 1});
        GameObject& crate = Box("crate", {0.2f, 1.2f, 0}, {1, 1});
        auto& rb = crate.AddComponent<Rigidbody2D>();
        rb.SetVelocity({1.0f, -1.0f});
        c.spoil(rb, *crate.GetComponent<BoxCollider2D>());
        Frames(30);
        const Vector3 p = crate.GetTransform().GetPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.name;
        const Vector2 v = rb.GetVelocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << c.name;
        Destroy(crate);
        Destroy(floor);
        Frame();
    }
}

}  // namespace

namespace {

// Hundreds of pairs begin, stay and end in one world, in an order unrelated to their creation:
// each pair hears exactly one enter and, once it ends, exactly one exit.
TEST_F(ContactLifetimeTest, ManyPairsComeAndGoEachHeardOnce) {
    constexpr int kAreas = 150;
    GameObject& bar = Box("bar", {0, 0, 0}, {kAreas * 2.0f, 0.5f});
    FloatingBody(bar);
    auto& barLog = bar.AddComponent<ContactLog>();
    std::vector<GameObject*> areas;
    for (int i = 0; i < kAreas; ++i) {
        areas.push_back(&Box("area" + std::to_string(i),
                             {static_cast<float>(i) * 2.0f - kAreas, 0, 0}, {1, 1}, true));
    }
    Frames(3);
    ASSERT_EQ(barLog.Take().size(), static_cast<std::size_t>(kAreas));
    auto* barCollider = bar.GetComponent<BoxCollider2D>();
    for (int i = 0; i < kAreas; ++i) {
        ASSERT_TRUE(barCollider->IsTouching(*areas[i]->GetComponent<BoxCollider2D>())) << i;
    }

    // Every seventh area (by a stride that visits them all) leaves, then the bar moves away.
    std::vector<bool> left(kAreas, false);
    for (int k = 0, i = 0; k < kAreas / 2; ++k, i = (i + 7) % kAreas) {
        areas[i]->SetActive(false);
        left[i] = true;
    }
    Frames(2);
    std::size_t stillTouching = 0;
    for (int i = 0; i < kAreas; ++i) {
        const bool touching = barCollider->IsTouching(*areas[i]->GetComponent<BoxCollider2D>());
        EXPECT_EQ(touching, !left[i]) << i;
        stillTouching += touching ? 1 : 0;
    }
    EXPECT_EQ(barLog.Take().size(), static_cast<std::size_t>(kAreas / 2));
    bar.GetTransform().SetPosition({0, 10, 0});
    Frames(2);
    EXPECT_EQ(barLog.Take().size(), stillTouching);
    for (int i = 0; i < kAreas; ++i) {
        EXPECT_FALSE(barCollider->IsTouching(*areas[i]->GetComponent<BoxCollider2D>())) << i;
    }
}

}  // namespace
