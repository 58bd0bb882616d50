/*
 * Checks scene loading, unloading and object templates through the order of component hooks. The
 * fixture registers three small scenes, and their Probe components write hook names to a shared
 * event list that the tests take and compare. Loads and unloads are queued requests, so a test
 * asks for them, runs Frame and then looks at the operation, the scene count and the events. The
 * last test awaits a load from a routine to fix the order of activation, Start and resumption.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneManager;

std::vector<std::string>* g_events = nullptr;

class Probe : public engine::Component {
public:
    explicit Probe(std::string label) : label(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* hook) {
        // Hooks may run when no test is collecting events, and these are dropped.
        if (g_events != nullptr) {
            g_events->push_back(label + "." + hook);
        }
    }
    std::string label;
    engine::Ref<Probe> peer;  // set by the builder before Awake
};

class SceneTest : public testing_support::EngineTest {
protected:
    SceneTest() {
        g_events = &events;
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value because the builder runs when the scene is loaded,
            // long after this loop has ended.
            SceneManager::RegisterScene(i, "Scene" + std::to_string(i), [i](engine::Scene&) {
                auto& a = GameObject::Create("a").AddComponent<Probe>("s" + std::to_string(i));
                auto& b =
                    GameObject::Create("b").AddComponent<Probe>("s" + std::to_string(i) + "b");
                // Only the first probe of a scene gets a peer; the reference held by b stays
                // empty.
                a.peer = b;
            });
        }
    }
    // Runs before the events member and the engine base are destroyed, so hooks fired during
    // teardown do not write to a dead list.
    ~SceneTest() override { g_events = nullptr; }
    // Empties the list as it returns it, so each comparison covers what happened since the
    // previous call.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

TEST_F(SceneTest, SingleLoadReplacesAndAdditiveAdds) {
    auto op = SceneManager::LoadSceneAsync(0);
    // Asking for a load only queues it; the work is done in the next frame.
    EXPECT_FALSE(op->IsDone());
    Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"s0.Awake", "s0b.Awake"}));
    ASSERT_EQ(SceneManager::SceneCount(), 1u);

    SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(SceneManager::SceneCount(), 2u);
    EXPECT_EQ(Take(), (std::vector<std::string>{"s1.Awake", "s1b.Awake"}));

    SceneManager::LoadSceneAsync(2, LoadSceneMode::Single);
    Frame();
    ASSERT_EQ(SceneManager::SceneCount(), 1u);
    EXPECT_EQ(SceneManager::GetSceneAt(0).GetName(), "Scene2");
    const auto e = Take();
    // The replaced scenes are torn down (OnDisable before OnDestroy) before the new one awakes.
    ASSERT_EQ(e.size(), 10u);
    EXPECT_EQ(e.back(), "s2b.Awake");
    EXPECT_EQ(std::count(e.begin(), e.end(), "s0.OnDestroy"), 1);
    EXPECT_LT(std::find(e.begin(), e.end(), "s0.OnDisable"),
              std::find(e.begin(), e.end(), "s0.OnDestroy"));
}

TEST_F(SceneTest, BuilderReferencesAreSetBeforeAwake) {
    SceneManager::LoadSceneAsync(0);
    Frame();
    Probe* a = engine::FindObjectOfType<Probe>();
    ASSERT_NE(a, nullptr);
    // Holds only for the scene's first probe, so the test also relies on the search returning that
    // one.
    EXPECT_TRUE(a->peer);
}

TEST_F(SceneTest, HeldActivationStopsAtNinetyPercent) {
    auto op = SceneManager::LoadSceneAsync(1);
    op->SetAllowSceneActivation(false);
    EXPECT_EQ(op->Progress(), 0.0f);
    Frames(5);
    // The load is ready but waits for permission: its progress stops here and no Awake has run,
    // however many frames pass.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(events.empty());
    auto behind = SceneManager::LoadSceneAsync(2, LoadSceneMode::Additive);
    Frame();
    EXPECT_FALSE(behind->IsDone()) << "a held load holds the loads behind it";
    op->SetAllowSceneActivation(true);
    Frame();
    EXPECT_TRUE(op->IsDone());
    // One frame is enough for both: the released load activates and the queue behind it moves on.
    // The single load comes first and the additive one joins it, giving two scenes.
    EXPECT_TRUE(behind->IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 2u);
}

TEST_F(SceneTest, PersistentObjectsSurviveSingleLoads) {
    SceneManager::LoadSceneAsync(0);
    Frame();
    auto& keeper = GameObject::Create("keeper");
    keeper.AddComponent<Probe>("keep");
    GameObject::Create("child", &keeper.GetTransform()).AddComponent<Probe>("keepChild");
    // Called on the root alone; the child has to be kept along with it.
    SceneManager::DontDestroyOnLoad(keeper);
    engine::Ref<GameObject> ref = keeper;
    SceneManager::LoadSceneAsync(1);
    Frame();
    EXPECT_TRUE(ref);
    const auto e = Take();
    EXPECT_EQ(std::count(e.begin(), e.end(), "keep.OnDestroy"), 0);
    EXPECT_EQ(std::count(e.begin(), e.end(), "keepChild.OnDestroy"), 0);
    // Shows that the replacement really took place, so the zero counts above mean something.
    EXPECT_EQ(std::count(e.begin(), e.end(), "s0.OnDestroy"), 1);
}

TEST_F(SceneTest, UnloadDestroysWithHooks) {
    SceneManager::LoadSceneAsync(0);
    SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
    Frame();
    // Throws away the Awake events of both scenes.
    Take();
    auto op = SceneManager::UnloadSceneAsync(SceneManager::GetSceneAt(0));
    Frame();
    EXPECT_TRUE(op->IsDone());
    // Objects go one after another: the first is disabled and destroyed before the second is
    // touched.
    EXPECT_EQ(Take(), (std::vector<std::string>{"s0.OnDisable", "s0.OnDestroy", "s0b.OnDisable",
                                                "s0b.OnDestroy"}));
    // The remaining scene moves down to index 0.
    EXPECT_EQ(SceneManager::GetSceneAt(0).GetName(), "Scene1");
}

TEST_F(SceneTest, NewObjectsGoToALoadedSceneAndToUntitledOnlyWhenNoneIsLoaded) {
    struct Case {
        const char* name;
        std::vector<std::string> unload;  // scene names unloaded in this order, one a frame
        const char* expected;             // the scene a new root object goes to afterwards
    };
    const std::vector<Case> cases = {
        {"nothing unloaded: the last single load", {}, "Scene0"},
        {"the active scene unloaded: the other loaded one", {"Scene0"}, "Scene1"},
        {"the other one unloaded: the active one stays", {"Scene1"}, "Scene0"},
        {"both unloaded: an untitled scene", {"Scene0", "Scene1"}, "Untitled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The single load clears out whatever the previous case left, so each case begins with
        // Scene0 and Scene1 loaded.
        SceneManager::LoadSceneAsync(0);
        SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
        Frame();
        for (const std::string& name : c.unload) {
            for (std::size_t i = 0; i < SceneManager::SceneCount(); ++i) {
                // Looked up by name each time, because indexes shift after an unload.
                if (SceneManager::GetSceneAt(i).GetName() == name) {
                    SceneManager::UnloadSceneAsync(SceneManager::GetSceneAt(i));
                    break;
                }
            }
            Frame();
        }
        const std::size_t loaded = SceneManager::SceneCount();
        GameObject& made = GameObject::Create("new");
        ASSERT_NE(made.GetScene(), nullptr);
        EXPECT_EQ(made.GetScene()->GetName(), c.expected);
        // The comparison adds 1 when it is true: with nothing loaded the count goes from 0 to 1,
        // otherwise the new object adds no scene.
        EXPECT_EQ(SceneManager::SceneCount(), loaded + (std::string(c.expected) == "Untitled"));
    }
}

TEST_F(SceneTest, AQueuedUnloadOfAReplacedSceneLeavesTheNewSceneAlone) {
    SceneManager::LoadSceneAsync(0);
    Frame();
    engine::Scene& old = SceneManager::GetSceneAt(0);
    // The single load replaces the scene before the unload behind it runs, and the new scene may
    // well take the old one's memory.
    SceneManager::LoadSceneAsync(1);
    // The reference is still good here, as the replacement waits for the next frame. It must not
    // be used after that.
    auto unload = SceneManager::UnloadSceneAsync(old);
    Frame();
    EXPECT_TRUE(unload->IsDone());
    ASSERT_EQ(SceneManager::SceneCount(), 1u);
    EXPECT_EQ(SceneManager::GetSceneAt(0).GetName(), "Scene1");
    // Both of Scene1's probes are still there, so the late unload did not take their scene for the
    // old one.
    EXPECT_EQ(engine::FindObjectsOfType<Probe>().size(), 2u);
}

TEST_F(SceneTest, UnknownSceneIsReported) {
    // An unregistered index gives no operation to wait on, only a log entry.
    EXPECT_EQ(SceneManager::LoadSceneAsync(42), nullptr);
    EXPECT_EQ(Logs().size(), 1u);
}

TEST_F(SceneTest, TemplateBuildsUnderParentAndReturnsRootComponent) {
    // The builder places its root under the given parent and returns the component that
    // Instantiate hands back.
    engine::Template<Probe> item([](engine::Transform* parent) {
        auto& root = GameObject::Create("item", parent);
        auto& probe = root.AddComponent<Probe>("item");
        probe.peer = GameObject::Create("inner", &root.GetTransform()).AddComponent<Probe>("inner");
        return &probe;
    });
    // A template for a derived component converts to one for its base and can still build the
    // whole item.
    engine::Template<engine::Component> asBase = item;
    auto& list = GameObject::Create("list");
    Probe* made = item.Instantiate(&list.GetTransform());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTransform().GetParent(), &list.GetTransform());
    EXPECT_TRUE(made->peer);
    // Awake runs from the root inwards, in the order the objects were created.
    EXPECT_EQ(Take(), (std::vector<std::string>{"item.Awake", "inner.Awake"}));
    EXPECT_NE(asBase.Instantiate(&list.GetTransform()), nullptr);
    // One child from each Instantiate; the "inner" objects hang below the items and are not
    // counted.
    EXPECT_EQ(list.GetTransform().GetChildCount(), 2u);
}

}  // namespace

namespace {

engine::Routine LoadAndInspect(int index, std::vector<std::string>* trace) {
    // The operation is held in the coroutine's own frame, so it is still there when the wait ends.
    auto op = engine::SceneManager::LoadSceneAsync(index);
    co_await *op;
    trace->push_back("resumed, " + std::to_string(engine::SceneManager::SceneCount()) + " scene");
}

class Starter : public engine::Component {
public:
    void Start() override { g_events->push_back("scene Start"); }
};

TEST_F(SceneTest, AwaitingALoadResumesInTheFrameAfterActivation) {
    SceneManager::RegisterScene(
        7, "WithStart", [](engine::Scene&) { GameObject::Create("s").AddComponent<Starter>(); });
    auto& host = GameObject::Create("host");
    // The load is a single one and would otherwise destroy the host, ending the routine that waits
    // for it.
    SceneManager::DontDestroyOnLoad(host);
    host.AddComponent<Probe>("host").StartRoutine(LoadAndInspect(7, &events));
    Frames(2);
    // The host awakes as soon as it is added. The scene's Start must come before the waiter
    // resumes, so code after the wait finds a scene that has started.
    EXPECT_EQ(Take(), (std::vector<std::string>{"host.Awake", "scene Start", "resumed, 1 scene"}));
}

}  // namespace
