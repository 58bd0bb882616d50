/*
 * Checks that a relay component passes the contacts of a 3D box volume on to callbacks set from
 * outside. A solid sphere is moved into and out of the box, frames run so that the contact is
 * noticed, and the callbacks write to a log and a counter. The same objects serve the whole test,
 * so each check builds on the state left by the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics3d/Collider3D.h"
#include "game/ingame/ActionCollider.h"
#include "support/EngineFixture.h"

namespace {

using engine::BoxCollider3D;
using engine::Collider3D;
using engine::SphereCollider3D;

class ActionColliderTest : public testing_support::EngineTest {};

// The relay hears its volume's enter, stay and exit; an empty action drops the notification; a
// disabled volume delivers its exit at once and makes no contacts until enabled again.
TEST_F(ActionColliderTest, TheRelayForwardsEnterStayAndExit) {
    // The pointers carry both components out of the block, whose closing brace ends the batch
    // before any frame runs.
    BoxCollider3D* areaPtr = nullptr;
    game::ActionCollider* relayPtr = nullptr;
    {
        engine::LifecycleBatch
            batch;  // the relay's collider is set before its Awake, as in a scene
        auto& object = engine::GameObject::Create("area");
        areaPtr = &object.AddComponent<BoxCollider3D>();
        areaPtr->SetSize({2, 2, 2});
        relayPtr = &object.AddComponent<game::ActionCollider>();
        relayPtr->_collider = *areaPtr;
    }
    game::ActionCollider& relay = *relayPtr;
    auto& moverObject = engine::GameObject::Create("mover");
    moverObject.GetTransform().SetPosition({5, 0, 0});
    auto& mover = moverObject.AddComponent<SphereCollider3D>();
    mover.SetIsTrigger(false);
    std::vector<std::string> log;
    relay.SetEnterAction(
        [&](Collider3D& other) { log.push_back("enter:" + other.GetGameObject().GetName()); });
    relay.SetExitAction(
        [&](Collider3D& other) { log.push_back("exit:" + other.GetGameObject().GetName()); });
    int stays = 0;
    relay.SetStayAction([&](Collider3D&) { ++stays; });
    Frames(3);
    EXPECT_TRUE(log.empty());

    // At x 0.5 the mover is inside the box of edge 2; at x 5 it is well outside.
    mover.GetTransform().SetPosition({0.5f, 0, 0});
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"enter:mover"}));
    EXPECT_GT(stays, 0);

    relay.ResetStayAction();
    // The counter restarts after the action is removed, so a stay that still got through would
    // show as a value above 0.
    stays = 0;
    Frames(2);
    EXPECT_EQ(stays, 0) << "an empty action drops the notification";

    relay.SetEnabled(false);
    // No frame runs between the disabling call and this check, so the exit has to come from the
    // call itself.
    EXPECT_EQ(log, (std::vector<std::string>{"enter:mover", "exit:mover"}));
    Frames(3);
    EXPECT_EQ(log.size(), 2u) << "a disabled volume makes no contacts";
    relay.SetEnabled(true);
    Frames(2);
    // The mover has not moved since the first enter; enabling the volume again reports it as a new
    // one.
    EXPECT_EQ(log.back(), "enter:mover");
    mover.GetTransform().SetPosition({5, 0, 0});
    Frames(2);
    EXPECT_EQ(log.back(), "exit:mover");
}

}  // namespace
