/*
 * Pins down which hooks a component receives, and in which order, as objects are made, switched,
 * destroyed and stepped through frames. Recorder components append each hook to one shared list,
 * which a test empties with Take and compares with the exact sequence it expects. Small helper
 * components act from inside their own hooks, by throwing, spawning or switching their object, to
 * show that the engine copes with changes in the middle of its walk. Take before an action drops
 * the hooks of the setup, so the order of Take and Frame calls matters throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

// Points at the running fixture's list and is null outside a test; Recorder and the case lambdas
// both write through it.
std::vector<std::string>* g_events = nullptr;

// Records every hook it receives as "<label>.<Hook>".
class Recorder : public engine::Component {
public:
    explicit Recorder(std::string label) : _label(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }

private:
    void Note(const char* hook) {
        if (g_events != nullptr) {  // the fixture's teardown destroys objects after the test
            g_events->push_back(_label + "." + hook);
        }
    }
    std::string _label;
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    // The list is already built when its address is taken here. The destructor clears the pointer
    // before the list goes away and before the base fixture tears down, so late hooks are dropped.
    LifecycleTest() { g_events = &events; }
    ~LifecycleTest() override { g_events = nullptr; }
    // Hands over what was recorded and leaves the list empty, so the next comparison covers later
    // hooks alone.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

// One way of making objects, with the complete list of entries it must leave before any frame has
// run.
struct LifecycleCase {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> expected;
};

TEST_F(LifecycleTest, OrderTable) {
    // Frames are 1/60 s and the fixed step 0.02 s, so the first frame has no fixed step and the
    // second has one.
    const std::vector<LifecycleCase> cases = {
        {"active object: Awake and OnEnable at once",
         [] { GameObject::Create("a").AddComponent<Recorder>("a"); },
         {"a.Awake", "a.OnEnable"}},
        {"inactive object: nothing until it is activated",
         [] {
             auto& o = GameObject::Create("b");
             // Has to come before AddComponent, which would otherwise wake the component on the
             // spot.
             o.SetActive(false);
             o.AddComponent<Recorder>("b");
         },
         {}},
        {"disabled component: Awake only",
         [] {
             // The batch holds hooks back until the end of the scope, so the component is already
             // disabled when they are sent. Without it, OnEnable would have run inside
             // AddComponent.
             engine::LifecycleBatch batch;
             GameObject::Create("c").AddComponent<Recorder>("c").SetEnabled(false);
         },
         {"c.Awake"}},
        {"child of an inactive parent waits for the parent",
         [] {
             auto& parent = GameObject::Create("p");
             parent.SetActive(false);
             // The child itself is active; just its parent keeps it asleep, so activating the
             // parent is enough.
             GameObject::Create("d", &parent.GetTransform()).AddComponent<Recorder>("d");
             g_events->push_back("-- activate");
             parent.SetActive(true);
         },
         {"-- activate", "d.Awake", "d.OnEnable"}},
        {"batch: all objects made, then Awake and OnEnable in creation order",
         [] {
             engine::LifecycleBatch batch;
             GameObject::Create("e").AddComponent<Recorder>("e");
             GameObject::Create("f").AddComponent<Recorder>("f");
             // Written while the batch is still open, so it must come ahead of the hooks.
             g_events->push_back("-- end of batch");
         },
         {"-- end of batch", "e.Awake", "e.OnEnable", "f.Awake", "f.OnEnable"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No frame runs between the cases, so objects left by earlier ones add no Start or Update
        // to the list.
        c.act();
        EXPECT_EQ(Take(), c.expected);
    }
}

TEST_F(LifecycleTest, FrameOrderAndShutdown) {
    auto& o = GameObject::Create("a");
    auto& r = o.AddComponent<Recorder>("a");
    Take();
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    Frame();
    // Two frames make 2/60 = 0.033 s, which passes the 0.02 s step once.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    o.SetActive(false);
    // A frame while the object is inactive must add nothing between OnDisable and OnEnable.
    Frame();
    o.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));

    r.SetEnabled(false);
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable"}));
    r.SetEnabled(true);
    Take();

    // Quitting merely notifies: the object stays alive and still goes through its hooks in the
    // frame below.
    GetEngine().SendApplicationQuit();
    engine::Destroy(o);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnApplicationQuit"}));
    Frame();  // destruction happens at the end of the frame, after LateUpdate
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate",
                                                "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, StartRunsOnceEvenAfterReEnable) {
    auto& r = GameObject::Create("a").AddComponent<Recorder>("a");
    // Disabled before its first frame, the component has its Start held back until the frame after
    // it is enabled again. The second switch off and on falls between two frames and must not
    // start it anew.
    r.SetEnabled(false);
    Frame();
    r.SetEnabled(true);
    Frame();
    r.SetEnabled(false);
    r.SetEnabled(true);
    Frame();
    EXPECT_EQ(std::count(events.begin(), events.end(), "a.Start"), 1);
}

TEST_F(LifecycleTest, NeverAwokenComponentGetsNoOnDestroy) {
    auto& o = GameObject::Create("a");
    o.SetActive(false);
    o.AddComponent<Recorder>("a");
    // OnDestroy answers an earlier Awake; an object that was never active had none, so it goes
    // without any hook.
    engine::Destroy(o);
    Frame();
    EXPECT_TRUE(events.empty());
}

class Thrower : public engine::Component {
public:
    void Update() override {
        // Counted before the throw, so the test can tell that the hook is still called in the next
        // frame.
        ++calls;
        throw std::runtime_error("boom");
    }
    int calls = 0;
};

TEST_F(LifecycleTest, ExceptionInHookIsLoggedAndFrameGoesOn) {
    auto& thrower = GameObject::Create("bad").AddComponent<Thrower>();
    GameObject::Create("good").AddComponent<Recorder>("good");
    Take();
    Frames(2);
    EXPECT_EQ(thrower.calls, 2);
    // The recorder was made after the thrower, so its Update shows that the walk went on past the
    // exception.
    EXPECT_EQ(std::count(events.begin(), events.end(), "good.Update"), 2);
    ASSERT_EQ(CountLog("boom"), 2);
    EXPECT_EQ(Logs().front().type, engine::LogType::Exception);
    EXPECT_EQ(Logs().front().stackTrace, "Update of Thrower on 'bad'");
}

// Objects made and destroyed while the frame walks its lists are handled at safe points.
class Spawner : public engine::Component {
public:
    void Update() override {
        // Destroy is deferred, so the flag makes sure that a further Update could not spawn twice.
        if (!spawned) {
            spawned = true;
            GameObject::Create("spawned").AddComponent<Recorder>("s");
            engine::Destroy(GetGameObject());
        }
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, ChangesDuringUpdateTakeEffectSafely) {
    GameObject::Create("spawner").AddComponent<Spawner>();
    Frame();
    // The new component was made during Update: Awake/OnEnable at once, Start and Update next
    // frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"s.Start", "s.FixedUpdate", "s.Update", "s.LateUpdate"}));
}

// Switches its own object on or off from one of its hooks, once.
class Switcher : public engine::Component {
public:
    // The hook in which the switch takes place; the others pass through Act without effect.
    enum class When { Awake, OnEnable, OnDisable };
    Switcher(When when, bool to) : _when(when), _to(to) {}
    void Awake() override { Act(When::Awake); }
    void OnEnable() override { Act(When::OnEnable); }
    void OnDisable() override { Act(When::OnDisable); }

private:
    void Act(When when) {
        if (when == _when && !_done) {
            // Set before SetActive, which can raise further hooks on this same component. It also
            // keeps the OnDisable sent at destruction from switching the object on again.
            _done = true;
            GetGameObject().SetActive(_to);
        }
    }
    When _when;
    bool _to;
    bool _done = false;
};

TEST_F(LifecycleTest, AHookThatSwitchesItsOwnObjectLeavesTheTreeConsistent) {
    struct Case {
        const char* name;
        Switcher::When when;
        bool to;            // what the hook sets its object to
        bool startActive;   // the object's state before the test switches it over
        bool expectActive;  // the object and its child in the end
    };
    const std::vector<Case> cases = {
        {"Awake on first activation hides the object", Switcher::When::Awake, false, false, false},
        {"OnEnable hides the object", Switcher::When::OnEnable, false, false, false},
        {"OnDisable shows the object again", Switcher::When::OnDisable, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& object = GameObject::Create("object");
        // Set before the components are added, so in the cases that start inactive their Awake
        // waits for the switch below.
        object.SetActive(c.startActive);
        object.AddComponent<Switcher>(c.when, c.to);
        object.AddComponent<Recorder>("own");
        auto& child = GameObject::Create("child", &object.GetTransform());
        child.AddComponent<Recorder>("child");
        // Lets the starting state settle and drops its hooks, so that what is recorded next comes
        // from the switch alone.
        Frame();
        Take();
        // In the third case this switches the object off, OnDisable switches it back on, and it
        // must end up active and updating.
        object.SetActive(!c.startActive);
        Frame();
        const auto e = Take();
        EXPECT_EQ(object.IsActiveInHierarchy(), c.expectActive);
        EXPECT_EQ(child.IsActiveInHierarchy(), c.expectActive) << "the child follows its parent";
        // The flags alone could be right while the update lists are not, so the hooks actually
        // received are checked too.
        const bool updated = std::find(e.begin(), e.end(), "child.Update") != e.end();
        EXPECT_EQ(updated, c.expectActive);
        EXPECT_EQ(std::find(e.begin(), e.end(), "own.Update") != e.end(), c.expectActive)
            << "the object's other components follow it";
        engine::Destroy(object);
        Frame();
        Take();
    }
}

TEST_F(LifecycleTest, AnAwakeThatHidesANewTreeHoldsBackTheRestOfItsAwakes) {
    GameObject* object = nullptr;
    {
        engine::LifecycleBatch batch;  // as a template or a scene builder makes objects
        object = &GameObject::Create("object");
        // Added first, so its Awake runs ahead of the others and hides the object before they get
        // their turn.
        object->AddComponent<Switcher>(Switcher::When::Awake, false);
        object->AddComponent<Recorder>("own");
        GameObject::Create("child", &object->GetTransform()).AddComponent<Recorder>("child");
    }
    EXPECT_TRUE(Take().empty()) << "nothing else wakes on an object that went inactive";
    // The switcher acts just once, so this time the object stays active and the held-back hooks
    // arrive, parent before child.
    object->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"own.Awake", "own.OnEnable", "child.Awake",
                                                "child.OnEnable"}));
}

}  // namespace

namespace {

class UpdateOrder : public engine::Component {
public:
    explicit UpdateOrder(int n) : _n(n) {}
    void Update() override { seen->push_back(_n); }
    // Must be set before the first Update, which uses it unchecked.
    std::vector<int>* seen = nullptr;

private:
    int _n;
};

// Removals leave holes in the per-frame lists that are squeezed out later: the order of the rest,
// and components added in between, must come through every step of that unchanged.
TEST_F(LifecycleTest, UpdateOrderHoldsWhileComponentsComeAndGo) {
    std::vector<int> seen;
    // Indexed by component number and never shortened. Pointers to destroyed objects stay in it,
    // but just numbers still in alive are looked up.
    std::vector<GameObject*> objects;
    std::vector<int> alive;
    const auto add = [&](int n) {
        auto& o = GameObject::Create("n" + std::to_string(n));
        o.AddComponent<UpdateOrder>(n).seen = &seen;
        objects.push_back(&o);
        alive.push_back(n);
    };
    for (int n = 0; n < 40; ++n) {
        add(n);
    }
    Frame();
    int next = 40;
    // Destroy every third survivor each frame (enough to pass the squeeze point), adding one.
    for (int round = 0; round < 6; ++round) {
        // Takes positions 0, 3, 6 and so on. In the first round 14 of 40 go, and the 26 left plus
        // the new one make 27; the next round takes 9 of those.
        for (std::size_t i = 0; i < alive.size(); i += 3) {
            engine::Destroy(*objects[static_cast<std::size_t>(alive[i])]);
        }
        std::vector<int> kept;
        for (std::size_t i = 0; i < alive.size(); ++i) {
            // Drops the same positions from the expected list, keeping the order of the rest.
            if (i % 3 != 0) {
                kept.push_back(alive[i]);
            }
        }
        alive = kept;
        add(next++);
        Frame();  // flushes the destroyed; the new one starts
        // The destroyed components still updated in the frame above, so the comparison needs a
        // fresh frame.
        seen.clear();
        Frame();
        EXPECT_EQ(seen, alive) << "round " << round;
    }
}

}  // namespace
