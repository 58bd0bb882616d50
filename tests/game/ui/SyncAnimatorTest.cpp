/*
 * Checks how animators that share a key are gathered into a list and then switched to one state
 * together. The fixture builds a group with active, hidden and differently keyed elements, and
 * loads a second scene beside it. The tests register keys and look either at the resulting lists
 * or at the animators' states one frame after Play. Registration has to come first, because Play
 * works on the registered list and only logs a message for a key that has none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/core/Engine.h"
#include "game/ui/SyncAnimator.h"
#include "game/ui/SyncAnimatorElement.h"
#include "support/EngineFixture.h"

namespace {

using engine::Animator;
using engine::GameObject;
using game::SyncAnimator;
using game::SyncAnimatorElement;

constexpr int kElementScene = 7;

// Only creates the element; nothing is registered here. A test must call AddElementList afterwards
// for the new animator to join a list.
Animator& MakeElement(const std::string& name, const std::string& key,
                      engine::Transform* parent = nullptr) {
    GameObject& object = GameObject::Create(name, parent);
    Animator& animator = ui_test::AddAnimator(object);
    object.AddComponent<SyncAnimatorElement>()._key = key;
    return animator;
}

// The service lives on a kept object; the elements sit in the test's scene and in a second scene
// loaded beside it.
class SyncAnimatorTest : public testing_support::EngineTest {
protected:
    SyncAnimatorTest() {
        GameObject& services = GameObject::Create("Services");
        services.AddComponent<SyncAnimator>();
        engine::SceneManager::DontDestroyOnLoad(services);

        GameObject& group = GameObject::Create("Group");
        a = &MakeElement("A", "wave", &group.GetTransform());
        // B's own object stays active and only its parent is switched off, so the tests cover
        // activity inherited from the hierarchy and not just an object's own flag.
        GameObject& hidden = GameObject::Create("Hidden", &group.GetTransform());
        hidden.SetActive(false);
        b = &MakeElement("B", "wave", &hidden.GetTransform());
        // Differs from "wave" only in the case of one letter, so a match that ignored case would
        // show up as an extra member.
        MakeElement("OtherKey", "Wave", &group.GetTransform());
        unkeyed = &MakeElement("Unkeyed", "", &group.GetTransform());
        groupRoot = &group.GetTransform();

        // The callback runs when the scene loads, not here, so c stays null until then.
        engine::SceneManager::RegisterScene(
            kElementScene, "Elements", [this](engine::Scene&) { c = &MakeElement("C", "wave"); });
        engine::SceneManager::LoadSceneAsync(kElementScene, engine::LoadSceneMode::Additive);
        // The load is asynchronous; this frame lets it finish so that C exists before the test
        // body starts.
        Frame();
    }

    static SyncAnimator& Sync() { return *SyncAnimator::Instance(); }
    // Gives an empty vector both for an unregistered key and for a registered key without members.
    // A test that needs to tell the two apart has to check FindElementList for null itself.
    static std::vector<Animator*> Registered(const std::string& key) {
        std::vector<Animator*> out;
        if (const auto* list = Sync().FindElementList(key)) {
            for (const auto& ref : *list) {
                out.push_back(ref.Get());
            }
        }
        return out;
    }

    Animator* a = nullptr;
    Animator* b = nullptr;
    Animator* c = nullptr;
    Animator* unkeyed = nullptr;
    engine::Transform* groupRoot = nullptr;
};

TEST_F(SyncAnimatorTest, KeysAreFoundOnActiveObjectsOfTheLoadedScenesOrUnderATransform) {
    ASSERT_NE(c, nullptr);
    Sync().AddElementList("wave");
    EXPECT_EQ(Registered("wave"), (std::vector<Animator*>{a, c}))
        << "every loaded scene, active objects only, exact key";
    Sync().AddElementList("wave", *groupRoot);
    EXPECT_EQ(Registered("wave"), (std::vector<Animator*>{a, b}))
        << "the second registration replaces the first, inactive objects included";
    Sync().AddElementList("");
    EXPECT_EQ(Registered(""), (std::vector<Animator*>{unkeyed}));
    Sync().AddElementList("none");
    EXPECT_TRUE(Registered("none").empty());
    ASSERT_NE(Sync().FindElementList("none"), nullptr) << "a search that finds nothing registers";

    // A registration is a snapshot: a new element joins only when the key is registered again.
    Animator& late = MakeElement("Late", "wave", groupRoot);
    // The list is still A and B from the registration under the group, although Late already
    // exists with the same key.
    EXPECT_EQ(Registered("wave").size(), 2u);
    Sync().AddElementList("wave");
    // Searching the loaded scenes again drops B, which is inactive in the hierarchy, and picks up
    // Late. The vectors are compared in order, so the group's elements must also come before the
    // one from the additive scene.
    EXPECT_EQ(Registered("wave"), (std::vector<Animator*>{a, &late, c}));
    EXPECT_TRUE(Logs().empty());
}

// Each case starts its members at different states and phases, takes some out of play, and then
// expects the active ones to reach Walk at a common phase while the others stay untouched.
TEST_F(SyncAnimatorTest, PlaySwitchesActiveMembersAtTheFirstActiveOnesPhase) {
    enum class Member { Active, Inactive, AnimatorDisabled };
    struct Start {
        const char* state;
        float time;
        Member member;
    };
    struct Case {
        const char* what;
        std::vector<Start> members;
        int reference;  // the member whose phase the others take, -1 for none (time 0)
    };
    const Case cases[] = {
        {"the first is in another state",
         {{"Idle", 0.4f, Member::Active}, {"Walk", 0.1f, Member::Active}},
         0},
        {"an inactive first member is passed over",
         {{"Walk", 0.9f, Member::Inactive},
          {"Idle", 0.3f, Member::Active},
          {"Walk", 0.7f, Member::Active}},
         1},
        {"a disabled animator is passed over",
         {{"Idle", 0.8f, Member::AnimatorDisabled}, {"Idle", 0.2f, Member::Active}},
         1},
        {"no member can play",
         {{"Idle", 0.5f, Member::Inactive}, {"Idle", 0.6f, Member::AnimatorDisabled}},
         -1},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A key of its own per case keeps a registration left by an earlier case from mixing with
        // this one.
        const std::string key = "case" + std::to_string(serial++);
        GameObject& root = GameObject::Create(key);
        std::vector<Animator*> members;
        for (const Start& s : c.members) {
            members.push_back(&MakeElement("Member", key, &root.GetTransform()));
            members.back()->Play(s.state, 0, s.time);
        }
        // This frame runs while all members are still active and enabled, so each one has entered
        // its start state before some are switched off below.
        Frame();
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (c.members[i].member == Member::Inactive) {
                members[i]->GetGameObject().SetActive(false);
            } else if (c.members[i].member == Member::AnimatorDisabled) {
                members[i]->SetEnabled(false);
            }
        }
        // Taken after the switching off and before Play, so it serves both as the source of the
        // reference phase and as the state that skipped members must keep.
        std::vector<engine::AnimatorStateInfo> before;
        for (Animator* m : members) {
            before.push_back(m->GetCurrentStateInfo(0));
        }
        // Read from the snapshot and not from the table, because a frame has already run since the
        // start times were set. With reference -1 the 0 is never compared, as that case has no
        // active member.
        const float referenceTime =
            c.reference < 0 ? 0.0f : before[static_cast<std::size_t>(c.reference)].normalizedTime;

        // Registering under a transform includes inactive objects, so the list holds every member.
        // Leaving out those that cannot play is therefore up to Play, not to the registration.
        Sync().AddElementList(key, root.GetTransform());
        ASSERT_EQ(Registered(key).size(), members.size());
        // True is also expected in the last case, where no member can play: the result tells that
        // the key is registered, not that something started.
        ASSERT_TRUE(Sync().Play(key, "Walk"));
        Frame();
        for (std::size_t i = 0; i < members.size(); ++i) {
            SCOPED_TRACE("member " + std::to_string(i));
            const engine::AnimatorStateInfo now = members[i]->GetCurrentStateInfo(0);
            if (c.members[i].member == Member::Active) {
                EXPECT_EQ(now.fullPathHash, ui_test::StateHash("Walk"));
                // One frame runs between Play and this check, which adds 1/60. In the second case
                // both active members must therefore sit 1/60 past the phase of member 1, whose
                // start was 0.3, and not near the 0.9 of the inactive first member.
                EXPECT_NEAR(now.normalizedTime, referenceTime + 1.0f / 60, 1e-4f);
            } else {
                EXPECT_EQ(now.fullPathHash, before[i].fullPathHash)
                    << "skipped members keep their state";
                EXPECT_FLOAT_EQ(now.normalizedTime, before[i].normalizedTime);
            }
        }
        engine::Destroy(root);
    }
    EXPECT_TRUE(Logs().empty());
}

TEST_F(SyncAnimatorTest, PlayOfAKeyThatIsNotRegisteredIsReportedAndPlaysNothing) {
    EXPECT_FALSE(Sync().Play("wave", "Walk"));
    EXPECT_EQ(CountLog("wave is not found"), 1);

    // A key that was registered and then removed must behave like one that never was. The log is
    // not cleared in between, so the count goes from 1 to 2.
    Sync().AddElementList("wave");
    Sync().RemoveElementList("wave");
    Sync().RemoveElementList("never registered");
    EXPECT_FALSE(Sync().Play("wave", "Walk"));
    EXPECT_EQ(CountLog("wave is not found"), 2);
    // Gives a state change requested by mistake the time to show before the states are checked.
    Frame();
    EXPECT_NE(a->GetCurrentStateInfo(0).fullPathHash, ui_test::StateHash("Walk"));
    EXPECT_NE(c->GetCurrentStateInfo(0).fullPathHash, ui_test::StateHash("Walk"));
}

}  // namespace
