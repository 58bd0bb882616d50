/*
 * Runs a table of hook actions through two ways of tearing objects down, and checks that nothing
 * keeps running afterwards. For each pair of trigger and case a scene is registered whose setup
 * makes two roots and lets the case attach its hooks; the scene is then loaded, torn down and
 * replaced by an empty one. Two static counters, raised by ticking components and endless
 * routines, are the evidence: they are zeroed once the teardown has settled and must stay at zero.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "support/EngineFixture.h"

// Hooks that change the tree, destroy other objects or start routines while the engine tears
// objects down. Each case must leave nothing dangling (ASan watches) and the frames going on.
namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneManager;

// Runs the given actions from its hooks.
class Hooks : public engine::Component {
public:
    // The action is handed its own component, so it can reach the object being torn down without
    // capturing it. An action left empty is skipped, because calling an empty std::function
    // throws.
    std::function<void(Hooks&)> onDisable;
    std::function<void(Hooks&)> onDestroy;
    void OnDisable() override {
        if (onDisable) {
            onDisable(*this);
        }
    }
    void OnDestroy() override {
        if (onDestroy) {
            onDestroy(*this);
        }
    }
    int updates = 0;
};

// Counts its Updates (so that it sits in the engine's per-frame list).
class Ticker : public engine::Component {
public:
    // `count` is followed without a check, so whoever adds a Ticker must set it before the next
    // frame's Updates; the cases do so straight after AddComponent.
    void Update() override { ++*count; }
    int* count = nullptr;
};

// Has no end of its own, so it stops only when something outside ends it, and a step count that
// still rises shows it is alive. The pointer is kept in the coroutine's frame across frames, so it
// must point to something that outlives the routine.
engine::Routine Forever(int* steps) {
    for (;;) {
        ++*steps;
        co_await engine::NextFrame{};
    }
}

class TeardownTest : public testing_support::EngineTest {};

// DestroyInFrame destroys the roots one by one while their scene stays loaded; UnloadScene loads
// another scene in Single mode, so the objects go with their scene.
enum class Trigger { DestroyInFrame, UnloadScene };

struct TeardownCase {
    const char* name;
    // Builds the victim (destroyed or unloaded with its scene) and what its hooks do; `other` is a
    // second root of the same scene, destroyed or unloaded together with the victim.
    std::function<void(GameObject& victim, GameObject& other)> arrange;
};

TEST_F(TeardownTest, HooksThatChangeTheTreeDuringTeardownLeaveNothingDangling) {
    // Static, so that the captureless lambdas below can use them and the pointers held by tickers
    // and routines stay valid however long those live.
    static int ticks = 0;
    static int steps = 0;
    const std::vector<TeardownCase> cases = {
        {"OnDestroy destroys an object that goes in the same flush",
         [](GameObject& victim, GameObject& other) {
             auto& child = GameObject::Create("child", &other.GetTransform());
             // Held as a Ref and tested inside the hook, because the child goes in the same
             // teardown and may already be gone when the hook runs.
             engine::Ref<GameObject> target = child;
             victim.AddComponent<Hooks>().onDestroy = [target](Hooks&) {
                 if (target) {
                     engine::Destroy(*target.Get());
                 }
             };
         }},
        {"OnDisable destroys a component that goes in the same flush",
         [](GameObject& victim, GameObject& other) {
             engine::Ref<Ticker> target = other.AddComponent<Ticker>();
             target->count = &ticks;
             // Here the target is a single component whose object is going too, so it can be asked
             // to go twice: by this hook and with its owner.
             victim.AddComponent<Hooks>().onDisable = [target](Hooks&) {
                 if (target) {
                     engine::Destroy(*target.Get());
                 }
             };
         }},
        {"OnDisable makes a ticking child under the dying object",
         [](GameObject& victim, GameObject&) {
             // The new children join an object whose teardown has already begun. Each has a
             // Ticker, so one that was left out of the teardown would show in `ticks`.
             victim.AddComponent<Hooks>().onDisable = [](Hooks& h) {
                 for (int i = 0; i < 8; ++i) {  // enough to move the children's storage
                     GameObject::Create("late", &h.GetTransform()).AddComponent<Ticker>().count =
                         &ticks;
                 }
             };
         }},
        {"OnDisable of a child moves its sibling to the scene root",
         [](GameObject& victim, GameObject&) {
             auto& first = GameObject::Create("first", &victim.GetTransform());
             auto& second = GameObject::Create("second", &victim.GetTransform());
             second.AddComponent<Ticker>().count = &ticks;
             engine::Ref<GameObject> moving = second;
             // The hook changes the very list its own object is in, taking away the sibling
             // created after it.
             first.AddComponent<Hooks>().onDisable = [moving](Hooks&) {
                 if (moving) {
                     moving->GetTransform().SetParent(nullptr);
                 }
             };
         }},
        {"OnDisable of a child moves the child itself to the scene root",
         [](GameObject& victim, GameObject&) {
             auto& first = GameObject::Create("first", &victim.GetTransform());
             GameObject::Create("second", &victim.GetTransform()).AddComponent<Ticker>().count =
                 &ticks;
             // This time the object whose hook is running leaves the list. The Ticker is on the
             // sibling after it, the one a disturbed walk could miss.
             first.AddComponent<Hooks>().onDisable = [](Hooks& h) {
                 h.GetTransform().SetParent(nullptr);
             };
         }},
        {"OnDisable keeps its root across loads while the root is torn down",
         [](GameObject& victim, GameObject& other) {
             other.AddComponent<Hooks>().StartRoutine(Forever(&steps));
             // Asks for the root to be kept just as it is going. The search for Hooks at the end
             // of the loop fails if that request wins.
             victim.AddComponent<Hooks>().onDisable = [](Hooks& h) {
                 SceneManager::DontDestroyOnLoad(h.GetGameObject());
             };
         }},
        {"OnDisable and OnDestroy throw",
         [](GameObject& victim, GameObject& other) {
             auto& hooks = victim.AddComponent<Hooks>();
             // Both hooks fail, yet the victim's ticking child and the other root's routine still
             // have to be torn down. An exception that got out of Frame would fail the test.
             hooks.onDisable = [](Hooks&) { throw std::runtime_error("OnDisable failed"); };
             hooks.onDestroy = [](Hooks&) { throw std::runtime_error("OnDestroy failed"); };
             GameObject::Create("child", &victim.GetTransform()).AddComponent<Ticker>().count =
                 &ticks;
             other.AddComponent<Hooks>().StartRoutine(Forever(&steps));
         }},
        {"OnDisable starts a routine on its own component",
         [](GameObject& victim, GameObject&) {
             // The component is already on its way out, so the routine must end with it rather
             // than stay in the scheduler.
             victim.AddComponent<Hooks>().onDisable = [](Hooks& h) {
                 h.StartRoutine(Forever(&steps));
             };
         }},
        {"OnDestroy starts a routine on its own component",
         [](GameObject& victim, GameObject&) {
             victim.AddComponent<Hooks>().onDestroy = [](Hooks& h) {
                 h.StartRoutine(Forever(&steps));
             };
         }},
    };
    for (const Trigger trigger : {Trigger::DestroyInFrame, Trigger::UnloadScene}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (trigger == Trigger::DestroyInFrame ? " (destroy)" : " (unload)"));
            // `c` refers to an element of `cases`, which outlives every load made in this loop, so
            // capturing it by reference holds.
            SceneManager::RegisterScene(1, "Victim", [&c](engine::Scene&) {
                GameObject& victim = GameObject::Create("victim");
                GameObject& other = GameObject::Create("other");
                c.arrange(victim, other);
            });
            SceneManager::RegisterScene(2, "Next", [](engine::Scene&) {});
            SceneManager::LoadSceneAsync(1, LoadSceneMode::Single);
            Frame();
            // Stops here if the victim scene did not load: with no victim, the zero counts below
            // would pass without testing anything.
            ASSERT_EQ(SceneManager::GetActiveScene()->GetName(), "Victim");
            if (trigger == Trigger::DestroyInFrame) {
                engine::Scene& scene = *SceneManager::GetActiveScene();
                // Both roots, the one with the hooks first.
                std::vector<GameObject*> roots;
                // The roots are copied out first, so the destroying loop does not depend on what
                // Destroy does to the scene's own list.
                for (std::size_t i = 0; i < scene.GetRootCount(); ++i) {
                    roots.push_back(&scene.GetRoot(i));
                }
                for (GameObject* root : roots) {
                    engine::Destroy(*root);
                }
            } else {
                SceneManager::LoadSceneAsync(2, LoadSceneMode::Single);
            }
            Frame();
            // Whatever the hooks left behind in the scene goes with it now.
            SceneManager::LoadSceneAsync(2, LoadSceneMode::Single);
            // Gives the load of the empty scene time to finish before the counters are zeroed.
            // They may rightly have risen while the objects lived, so only what is added in the
            // two frames after the reset counts as a failure.
            Frames(3);
            ticks = 0;
            steps = 0;
            Frames(2);
            EXPECT_EQ(ticks, 0) << "a component freed with its object still gets Update";
            EXPECT_EQ(steps, 0) << "a routine outlived its component";
            // Catches a routine that is still held but no longer resumed, which `steps` alone
            // would miss.
            EXPECT_EQ(GetEngine().Routines().LiveCount(), 0u);
            EXPECT_TRUE(engine::FindObjectsOfType<Hooks>(true).empty()) << "the victim is gone";
        }
    }
}

}  // namespace
