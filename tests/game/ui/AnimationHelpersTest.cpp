/*
 * Drives three small UI components through real engine frames of 1/60 s: one that plays an
 * animator state at each enable, one that removes its object after a "Show" state, and one that
 * lets a routine wait for a button click. The animation tests take their controllers and state
 * hashes from the shared support header and read the result from the animator or from whether the
 * object still exists. The click tests start a routine on a second object and count how many of
 * its waits have ended.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnimTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/OneShotEffectController.h"
#include "game/ui/PlayAnimationOnEnable.h"
#include "game/ui/WaitClickButton.h"
#include "support/EngineFixture.h"

namespace {

using engine::Animator;
using engine::GameObject;

class AnimationHelpersTest : public testing_support::EngineTest {};

TEST_F(AnimationHelpersTest, PlayAnimationOnEnablePlaysItsStateAtEveryEnable) {
    // Pointers, because the objects are made inside the batch's scope but used after it has
    // closed.
    game::PlayAnimationOnEnable* onEnablePtr = nullptr;
    Animator* animatorPtr = nullptr;
    GameObject* bannerPtr = nullptr;
    {
        // As a scene builder makes it: the fields are set before the first enable, and the
        // animator, added after the component, must not undo the request when it is enabled.
        engine::LifecycleBatch batch;
        bannerPtr = &GameObject::Create("Banner");
        onEnablePtr = &bannerPtr->AddComponent<game::PlayAnimationOnEnable>();
        onEnablePtr->_stateName = "Walk";
        onEnablePtr->_normalizedTime = 0.25f;
        animatorPtr = &ui_test::AddAnimator(*bannerPtr);
    }
    GameObject& banner = *bannerPtr;
    game::PlayAnimationOnEnable& onEnable = *onEnablePtr;
    Animator& animator = *animatorPtr;
    Frame();
    EXPECT_EQ(animator.GetCurrentStateInfo(0).fullPathHash, ui_test::StateHash("Walk"));
    // One frame of 1/60 s in a state of 1 s adds 1/60 to the start at 0.25.
    EXPECT_NEAR(animator.GetCurrentStateInfo(0).normalizedTime, 0.25f + 1.0f / 60, 1e-4f);

    Frames(20);
    banner.SetActive(false);
    onEnable.SetStateName("Idle");
    EXPECT_EQ(animator.GetCurrentStateInfo(0).fullPathHash, ui_test::StateHash("Walk"))
        << "a new name waits for the next enable";
    banner.SetActive(true);
    Frame();
    EXPECT_EQ(animator.GetCurrentStateInfo(0).fullPathHash, ui_test::StateHash("Idle"));
    // The start at 0.25 is applied again; a plain start of Idle would stand at 1/60.
    EXPECT_NEAR(animator.GetCurrentStateInfo(0).normalizedTime, 0.25f + 1.0f / 60, 1e-4f);
    EXPECT_TRUE(Logs().empty());
}

TEST_F(AnimationHelpersTest, AOneShotEffectIsRemovedOnceItsShowHasPlayedThrough) {
    struct Case {
        const char* what;
        const char* controller;  // nullptr: no controller
        bool withAnimator;
        // The loop below also counts the frame after which the effect is gone, so a Show of 0.1 s,
        // which is 6 frames, has to give 7 or 8.
        int aliveAtLeast;  // frames after Show() during which the effect is still there
        int goneBy;
        const char* log;  // the one message expected, or nullptr
    };
    const Case cases[] = {
        {"a 0.1 s Show", ui_test::kLoopsAndShow, true, 6, 8, nullptr},
        {"a looping Show ends after its first pass",
         R"({"layers": [{"states": [{"name": "Idle", "length": 1, "loop": true},
                                    {"name": "Show", "length": 0.05, "loop": true}]}]})",
         true, 3, 5, nullptr},
        {"no Show state",
         R"({"layers": [{"states": [{"name": "Idle", "length": 1, "loop": true}]}]})", true, 0, 2,
         "Animator on 'Effect': state 'Show' is not found"},
        {"no controller", nullptr, true, 0, 2, nullptr},
        {"no animator", nullptr, false, 0, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The number of messages is checked exactly, so each case starts from an empty log.
        ClearLogs();
        GameObject& effect = GameObject::Create("Effect");
        auto& controller = effect.AddComponent<game::OneShotEffectController>();
        if (c.withAnimator) {
            controller._mainAnimator = c.controller != nullptr
                                           ? ui_test::AddAnimator(effect, c.controller)
                                           : effect.AddComponent<Animator>();
        }
        // Where there is a controller, Idle lasts 60 frames, so 70 put its normalized time past 1
        // before Show() is called.
        Frames(70);  // the default state has played through once: its end cannot end the wait
        // The handle turns false once the object is destroyed, which a plain reference cannot
        // tell; effect must not be used after that point.
        const engine::Ref<GameObject> handle = effect;
        controller.Show();
        int frames = 0;
        // The limit of 60 turns an effect that stays into a failed check instead of an endless
        // loop.
        while (handle && frames < 60) {
            Frame();
            ++frames;
        }
        EXPECT_FALSE(handle);
        EXPECT_GT(frames, c.aliveAtLeast);
        EXPECT_LE(frames, c.goneBy);
        if (c.log != nullptr) {
            EXPECT_EQ(CountLog(c.log), 1);
        }
        EXPECT_EQ(Logs().size(), c.log != nullptr ? 1u : 0u);
    }
}

class ClickWaiter : public engine::Component {
public:
    engine::Ref<game::WaitClickButton> waitClick;
    int waitsEnded = 0;

    // Each co_await asks for a new wait, so waitsEnded tells how many separate clicks the routine
    // has taken.
    engine::Routine WaitTwice() {
        co_await waitClick->WaitClick();
        ++waitsEnded;
        co_await waitClick->WaitClick();
        ++waitsEnded;
    }
};

// A button with its click wait, and a routine on another object that waits on it.
class WaitClickTest : public testing_support::EngineTest {
protected:
    // The waiter sits on an object of its own, so destroying the button does not take the waiting
    // routine with it.
    WaitClickTest()
        : object(GameObject::Create<engine::RectTransform>("Button")),
          button(object.AddComponent<engine::Button>()),
          waiter(GameObject::Create("Waiter").AddComponent<ClickWaiter>()) {
        auto& waitClick = object.AddComponent<game::WaitClickButton>();
        waitClick._button = button;
        waiter.waitClick = waitClick;
        Frame();
    }

    // Members are initialised in the order declared here. The button is added to the object, so
    // the object has to stay first.
    GameObject& object;
    engine::Button& button;
    ClickWaiter& waiter;
};

TEST_F(WaitClickTest, WaitClickEndsAtTheFirstClickAfterItBegan) {
    button.Press();  // before the wait: does not count
    waiter.StartRoutine(waiter.WaitTwice());
    Frames(3);
    EXPECT_EQ(waiter.waitsEnded, 0);
    // This click ends the first wait, and the routine begins its second one while the click is
    // still the latest. The three quiet frames further down show that it is not counted twice.
    button.Press();
    Frame();
    EXPECT_EQ(waiter.waitsEnded, 1);
    Frames(3);
    EXPECT_EQ(waiter.waitsEnded, 1) << "the click that ended the first wait is not the second's";
    button.Press();
    Frame();
    EXPECT_EQ(waiter.waitsEnded, 2);
}

TEST_F(WaitClickTest, AWaitOnAButtonThatIsDestroyedNeverEndsAndLeavesNothingDangling) {
    waiter.StartRoutine(waiter.WaitTwice());
    // The wait is pending at this point; the frames that follow must neither resume the routine
    // nor log anything.
    engine::Destroy(object);
    Frames(3);
    EXPECT_EQ(waiter.waitsEnded, 0);
    EXPECT_TRUE(Logs().empty());
}

}  // namespace
