#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerParser.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/AndroidBackKeyManager.h"
#include "game/frame/ApplicationQuitDialog.h"
#include "game/frame/DialogManager.h"
#include "game/frame/SceneTransitionManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using game::DialogManager;
using game::SceneTransitionManager;

// Counts close events over all dialogs. It is global because a dialog may be gone by the time the
// count is read; the fixture sets it to 0 for each test.
int g_closeEvents = 0;

// Installed as the template of the quit dialog, so that a request for ApplicationQuitDialog
// creates one of these and its close events can be counted.
class CountingDialog : public game::DialogBase {
public:
    void Initialize(game::DialogArgument) override {}
    void OnCloseEvent() override { ++g_closeEvents; }
};

class EntryArgument : public game::SceneArgumentBase {};

// Records how often it was initialised and whether the argument arrived as an EntryArgument. An
// absent argument leaves converted false and is also logged by ConvertArg.
class TestEntry : public game::SceneTransitionBase {
public:
    void Initialize(game::SceneArgument argument) override {
        ++initialized;
        converted = ConvertArg<EntryArgument>(argument) != nullptr;
    }
    int initialized = 0;
    bool converted = false;
};

// An entry that records its hooks, with the frame of each.
std::vector<std::pair<std::string, std::uint64_t>> g_entryEvents;
class RecordingEntry : public game::SceneTransitionBase {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void Initialize(game::SceneArgument) override { Note("Initialize"); }

private:
    static void Note(const char* hook) {
        g_entryEvents.emplace_back(hook, engine::Time::FrameCount());
    }
};

// The services of the kept root, and two scenes: one with an entry, one without.
class TransitionTest : public testing_support::EngineTest {
protected:
    // The root is kept over loads, since the managers under test must survive the scene changes
    // they cause. The filter starts switched off, matching a dialog manager with nothing open.
    TransitionTest() {
        g_closeEvents = 0;
        auto& root = GameObject::Create("Services");
        engine::SceneManager::DontDestroyOnLoad(root);
        transitions = &root.AddComponent<SceneTransitionManager>();
        dialogs = &root.AddComponent<DialogManager>();
        auto& filter = GameObject::Create<engine::RectTransform>("Filter", &root.GetTransform());
        filter.SetActive(false);
        dialogs->_filter = filter;
        dialogs->_dialogRoot = dynamic_cast<engine::RectTransform*>(
            &GameObject::Create<engine::RectTransform>("DialogRoot", &root.GetTransform())
                 .GetTransform());
        // The function builds a new dialog under the parent it is given on each opening, in place
        // of a prefab. Tests swap this member to change what OpenDialog() yields.
        dialogs->_applicationQuitDialog =
            engine::Template<CountingDialog>([](engine::Transform* parent) {
                return &GameObject::Create<engine::RectTransform>("Dialog", parent)
                            .AddComponent<CountingDialog>();
            });
        // The builders run when the scene is loaded, not here. Scene 3 has an entry for the
        // manager to find and scene 4 has none.
        engine::SceneManager::RegisterScene(3, "WithEntry", [](engine::Scene&) {
            GameObject::Create("Entry").AddComponent<TestEntry>();
        });
        engine::SceneManager::RegisterScene(4, "NoEntry",
                                            [](engine::Scene&) { GameObject::Create("Empty"); });
    }

    // Asks for the dialog by its game class, which selects the template; the object returned has
    // whatever class that template builds. The result is null when there is no template.
    game::DialogBase* OpenDialog() { return dialogs->Open<game::ApplicationQuitDialog>(nullptr); }
    bool FilterOn() const { return dialogs->_filter->GetActiveSelf(); }

    SceneTransitionManager* transitions;
    DialogManager* dialogs;
};

TEST_F(TransitionTest, LoadHandsTheArgumentToTheEntry) {
    transitions->Load(3, std::make_shared<EntryArgument>());
    EXPECT_TRUE(transitions->IsLoading());
    Frames(2);  // loaded at the end of the first frame; the entry is found in the next
    auto* entry = engine::FindObjectOfType<TestEntry>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->initialized, 1);
    EXPECT_TRUE(entry->converted);
    EXPECT_FALSE(transitions->IsLoading());
    EXPECT_EQ(transitions->CurrentSceneTransition(), entry);

    // The first load has finished, so this one is accepted. It brings a new entry without an
    // argument, and the single log line comes from that entry alone.
    transitions->Load(3, nullptr);
    Frames(2);
    EXPECT_EQ(CountLog("EntryArgument is different arg"), 1) << "an absent argument is not a T";
}

// The entry runs "after the scene has loaded": in the frame after the one that activated the
// scene, from the routine phase, so the scene's components have had Awake and OnEnable (while it
// was built), Start and one Update before Initialize, and LateUpdate after it. Scene managers
// therefore do nothing in Start or Update that needs their entry's Initialize.
TEST_F(TransitionTest, TheEntryRunsInTheFrameAfterActivationAfterStartAndOneUpdate) {
    g_entryEvents.clear();
    engine::SceneManager::RegisterScene(5, "Recorded", [](engine::Scene&) {
        GameObject::Create("Entry").AddComponent<RecordingEntry>();
    });
    transitions->Load(5, nullptr);
    // Load is called between frames, so the count still names the last frame run. If that is 10,
    // the scene is built at the end of 11, Start, the first Update, Initialize and LateUpdate fall
    // in 12, and 13 has only Update and LateUpdate.
    const std::uint64_t requested = engine::Time::FrameCount() + 1;  // the next frame's end
    Frames(3);
    const std::vector<std::pair<std::string, std::uint64_t>> expected = {
        {"Awake", requested},      {"OnEnable", requested},       {"Start", requested + 1},
        {"Update", requested + 1}, {"Initialize", requested + 1}, {"LateUpdate", requested + 1},
        {"Update", requested + 2}, {"LateUpdate", requested + 2},
    };
    EXPECT_EQ(g_entryEvents, expected);
}

// The first request wins: while scene 3 is pending, the request for scene 4 is logged and
// discarded, not queued.
TEST_F(TransitionTest, SecondLoadInTheSameFrameIsDropped) {
    transitions->Load(3, nullptr);
    transitions->Load(4, nullptr);
    EXPECT_EQ(CountLog("already loading"), 1);
    Frames(2);
    EXPECT_EQ(engine::SceneManager::GetSceneAt(0).GetName(), "WithEntry");
    EXPECT_FALSE(transitions->IsLoading());
}

TEST_F(TransitionTest, LoadRemovesDialogsWithoutCloseEventsEvenWithoutEntry) {
    // The references turn false once their dialogs are destroyed, which lets the test see the
    // removal without touching dead objects.
    engine::Ref<game::DialogBase> a = OpenDialog();
    engine::Ref<game::DialogBase> b = OpenDialog();
    ASSERT_TRUE(FilterOn());
    transitions->Load(4, nullptr);
    // Filter and count are reset inside Load itself, before any frame has run. The dialog objects
    // follow during the frames below.
    EXPECT_FALSE(FilterOn());
    EXPECT_EQ(dialogs->OpenDialogCount(), 0u);
    Frames(2);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(g_closeEvents, 0);
    EXPECT_EQ(CountLog("SceneManager not found"), 1);
    EXPECT_TRUE(transitions->IsLoading()) << "the manager stays loading";
    // With no entry found, the loading state is never left, so even a load of a valid scene is
    // refused.
    transitions->Load(3, nullptr);
    EXPECT_EQ(CountLog("already loading"), 1);
}

// Closes the lower of two dialogs first, then opens a third above the one that remains. The filter
// must stay on while any dialog is open: on after A closes, off only when C and B have both
// closed, with three close events in all.
TEST_F(TransitionTest, DialogsCloseInAnyOrderAndTheFilterFollowsTheLast) {
    game::DialogBase* a = OpenDialog();
    game::DialogBase* b = OpenDialog();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_GT(b->GetTransform().GetSiblingIndex(), a->GetTransform().GetSiblingIndex())
        << "drawn above the dialogs opened before it";
    dialogs->Close(*a);
    EXPECT_TRUE(FilterOn());
    EXPECT_EQ(g_closeEvents, 1);
    Frame();
    ASSERT_EQ(dialogs->_dialogRoot->GetChildCount(), 1u);
    EXPECT_EQ(&dialogs->_dialogRoot->GetChild(0), &b->GetTransform()) << "B stays open";
    EXPECT_EQ(dialogs->OpenDialogCount(), 1u);
    engine::Ref<game::DialogBase> c = OpenDialog();
    EXPECT_GT(c->GetTransform().GetSiblingIndex(), b->GetTransform().GetSiblingIndex())
        << "B was on top until C opened above it";
    dialogs->Close(*c);
    dialogs->Close(*b);
    EXPECT_FALSE(FilterOn());
    EXPECT_EQ(g_closeEvents, 3);
    // Close takes a dialog off the manager's list at once, but its object leaves the root only
    // when a frame has run.
    Frame();
    EXPECT_EQ(dialogs->_dialogRoot->GetChildCount(), 0u);
}

// A dialog whose close event runs the given action (a load, another dialog).
class ActingDialog : public game::DialogBase {
public:
    void Initialize(game::DialogArgument) override {}
    void OnCloseEvent() override {
        ++g_closeEvents;
        // The action is assigned after the dialog has been opened, and a dialog without one just
        // counts its event.
        if (onClose) {
            onClose();
        }
    }
    std::function<void()> onClose;
};

TEST_F(TransitionTest, ACloseEventMayLoadOrOpenAnotherDialog) {
    dialogs->_applicationQuitDialog = engine::Template<ActingDialog>([](engine::Transform* parent) {
        return &GameObject::Create<engine::RectTransform>("Dialog", parent)
                    .AddComponent<ActingDialog>();
    });
    struct Case {
        const char* name;
        bool loads;  // else the close event opens a new dialog
        std::size_t openAfter;
        bool filterAfter;
    };
    // Two dialogs are open and one is closed. If its event loads a scene, the other is removed too
    // and 0 remain. If its event opens a dialog, the other and the new one make 2; the new one has
    // no action, so the chain ends there.
    const std::vector<Case> cases = {
        {"a load removes the rest at once, without their close events", true, 0, false},
        {"a dialog opened by the close event keeps the filter on", false, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_closeEvents = 0;
        auto* closing = dynamic_cast<ActingDialog*>(OpenDialog());
        engine::Ref<game::DialogBase> other = OpenDialog();
        ASSERT_NE(closing, nullptr);
        closing->onClose = [this, &c] {
            if (c.loads) {
                transitions->Load(3, nullptr);
            } else {
                OpenDialog();
            }
        };
        // Taken before the close, so that the destruction of the dialog can be seen afterwards
        // without using the raw pointer.
        engine::Ref<game::DialogBase> closed = *closing;
        dialogs->Close(*closing);
        EXPECT_EQ(g_closeEvents, 1) << "only the closed dialog runs its close event";
        EXPECT_EQ(dialogs->OpenDialogCount(), c.openAfter);
        EXPECT_EQ(FilterOn(), c.filterAfter);
        Frames(2);
        EXPECT_FALSE(closed);
        EXPECT_EQ(static_cast<bool>(other), !c.loads);
        EXPECT_EQ(dialogs->_dialogRoot->GetChildCount(), c.openAfter);
        // Clears the dialogs left by the second case without running close events. The frame after
        // it lets their objects go before another pass.
        dialogs->RemoveAll();
        Frame();
    }
}

TEST_F(TransitionTest, OpenWithoutTemplateIsReported) {
    dialogs->_applicationQuitDialog = {};
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_EQ(CountLog("ApplicationQuitDialog is not found"), 1);
    EXPECT_FALSE(FilterOn());
    // CountingDialog is what the template builds, but Open looks up the requested class, and this
    // one has no entry there.
    EXPECT_EQ(dialogs->Open<CountingDialog>(nullptr), nullptr)
        << "only the dialog classes have templates";
}

TEST_F(TransitionTest, MissingDialogManagerDoesNotStopALoad) {
    // The removal takes effect in the frame below, so the load really finds no dialog manager. It
    // logs that once and still brings up the scene and its entry.
    engine::Destroy(*dialogs);
    Frame();
    transitions->Load(3, nullptr);
    Frames(2);
    EXPECT_EQ(CountLog("Type : DialogManager"), 1);
    EXPECT_NE(engine::FindObjectOfType<TestEntry>(), nullptr);
}

TEST_F(TransitionTest, TheShowAnimationPlaysWhereTheTemplateHasAnAnimator) {
    // Idle comes first and is the state an untouched animator would be in, so finding Show later
    // proves that opening the dialog requested it. Show lasts 0.5 s, far longer than the one frame
    // that is run.
    constexpr const char* kController = R"({"layers": [{"states": [
        {"name": "Idle", "length": 1, "loop": true}, {"name": "Show", "length": 0.5}]}]})";
    for (const bool withAnimator : {false, true}) {
        SCOPED_TRACE(withAnimator ? "with an animator" : "without an animator");
        dialogs->_applicationQuitDialog =
            engine::Template<CountingDialog>([=](engine::Transform* parent) {
                auto& object = GameObject::Create<engine::RectTransform>("Dialog", parent);
                auto& dialog = object.AddComponent<CountingDialog>();
                if (withAnimator) {
                    auto& animator = object.AddComponent<engine::Animator>();
                    std::string error;
                    animator.SetController(engine::ParseAnimatorController(kController, error));
                    dialog._animator = animator;
                }
                return &dialog;
            });
        // Limits the log check to this pass: a template without an animator must open without any
        // message.
        ClearLogs();
        engine::Ref<game::DialogBase> dialog = OpenDialog();
        Frame();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(Logs().empty());
        EXPECT_EQ(dialogs->OpenDialogCount(), 1u);
        const auto* animator = dialog->GetGameObject().GetComponent<engine::Animator>();
        EXPECT_EQ(animator != nullptr, withAnimator);
        if (animator != nullptr) {
            EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Show"));
        }
        dialogs->RemoveAll();
        Frame();
    }
}

TEST_F(TransitionTest, ClosingADialogThatIsNotOpenDoesNothing) {
    // Of the three dialogs opened here one is closed, so two stay open. That is why the count must
    // remain 2 and the filter on while the invalid closes below are tried.
    ASSERT_NE(OpenDialog(), nullptr);  // stays open and keeps the filter on
    engine::Ref<game::DialogBase> closed = OpenDialog();
    dialogs->Close(*closed);
    engine::Ref<game::DialogBase> removed = OpenDialog();
    auto& stray = GameObject::Create<engine::RectTransform>("Stray").AddComponent<CountingDialog>();
    g_closeEvents = 0;
    ClearLogs();
    const std::pair<const char*, engine::Ref<game::DialogBase>> cases[] = {
        {"closed already, in the same frame", closed},
        {"never opened by the manager", engine::Ref<game::DialogBase>(stray)},
    };
    for (const auto& [name, dialog] : cases) {
        // No frame has run since the close, so the closed dialog's object still exists and may be
        // passed to Close, which has to recognise that it is no longer open.
        ASSERT_TRUE(dialog) << name;
        dialogs->Close(*dialog);
        EXPECT_EQ(g_closeEvents, 0) << name;
        EXPECT_EQ(dialogs->OpenDialogCount(), 2u) << name;
        EXPECT_TRUE(FilterOn()) << name;
    }
    // Removed with the rest by a load, before its object is gone.
    dialogs->RemoveAll();
    ASSERT_TRUE(removed);
    dialogs->Close(*removed);
    EXPECT_EQ(g_closeEvents, 0);
    EXPECT_FALSE(FilterOn());
    EXPECT_TRUE(Logs().empty());
    Frame();
    EXPECT_TRUE(engine::Ref<game::DialogBase>(stray)) << "a stray dialog is not destroyed";
}

TEST_F(TransitionTest, TheBackKeyKeepsWorkingWhenTheQuitDialogCannotOpen) {
    auto& keys = GameObject::Create("Keys").AddComponent<game::AndroidBackKeyManager>();
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::string message;
    };
    // The order matters: the first case needs the manager to empty its template, and the second
    // destroys that manager.
    const std::vector<Case> cases = {
        {"no template", [this] { dialogs->_applicationQuitDialog = {}; },
         "ApplicationQuitDialog is not found"},
        {"no DialogManager", [this] { engine::Destroy(*dialogs); }, "Type : DialogManager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        Frame();
        ClearLogs();
        // The key must be armed again after each failed opening. Counts of 1, 2 and 3 show that
        // every press reached the manager, and the total of 3 afterwards shows that nothing else
        // was logged.
        for (int press = 1; press <= 3; ++press) {
            engine::Input::QueueKeyEvent(engine::Key::Escape, true);
            Frame();
            EXPECT_EQ(CountLog(c.message), press) << "each press logs once";
            engine::Input::QueueKeyEvent(engine::Key::Escape, false);
            Frame();
            EXPECT_FALSE(keys.IsDialogOpen()) << "armed again";
        }
        EXPECT_EQ(Logs().size(), 3u);
    }
}

// A load that fails for an unknown index must end the loading state, unlike a scene without an
// entry, which keeps it. The later load of scene 3 is accepted only because of that.
TEST_F(TransitionTest, AnUnregisteredSceneLeavesTheManagerIdle) {
    engine::Ref<game::DialogBase> dialog = OpenDialog();
    transitions->Load(42, nullptr);
    Frame();
    EXPECT_FALSE(dialog) << "the load removed the dialogs before it failed";
    EXPECT_EQ(CountLog("Scene with build index 42 is not registered"), 1);
    EXPECT_FALSE(transitions->IsLoading());
    transitions->Load(3, nullptr);
    Frames(2);
    auto* entry = engine::FindObjectOfType<TestEntry>();
    ASSERT_NE(entry, nullptr) << "a later load works";
    EXPECT_EQ(entry->initialized, 1);
    EXPECT_FALSE(transitions->IsLoading());
    EXPECT_EQ(CountLog("already loading"), 0);
}

}  // namespace
