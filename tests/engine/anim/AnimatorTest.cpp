/*
 * Checks the animator against small controller files and inline JSON: state changes, time, events,
 * tracks, error reports and allocations. The fixture builds a three-level object tree with an
 * animator on its root, and its handlers turn fired events into strings in `calls`, so a test can
 * compare order and arguments at once. Tests request a state with Play, advance whole frames and
 * then read the state, since a request takes effect only at the animator's update. The parser's
 * own error texts are checked at the end without the fixture.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerParser.h"
#include "engine/core/ColorTarget.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

// The frame step the expected values are built on: 60 frames are one second, 30 are one pass of
// the 0.5 s state Jump.
constexpr float kDt = 1.0f / 60.0f;

// Stands in for a drawable component: the animator's colour tracks reach it through ColorTarget,
// and tests read the field directly.
struct Tint : Component, ColorTarget {
    Color color = Color::White();
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
};

class AnimatorTest : public testing_support::EngineTest {
protected:
    AnimatorTest() {
        // The root must be set before SetController below, which finds "anim/test" by its path
        // under it.
        Resources::SetRoot(SLINGCLIMB_TEST_DATA_DIR);
        object = &GameObject::Create("chara");
        GameObject& child = GameObject::Create("Child", &object->GetTransform());
        grandchild = &GameObject::Create("Grandchild", &child.GetTransform());
        tint = &object->AddComponent<Tint>();
        animator = &object->AddComponent<Animator>();
        animator->SetController("anim/test");
        for (const char* name : {"Frame", "PlaySe", "Tick"}) {
            // An entry reads name(int,float,string), with the float cut to three characters: 0.6
            // prints as "0.600000" and is kept as "0.6". The captured name points to a string
            // literal, so it outlives the loop.
            animator->AddEventHandler(name, [this, name](const AnimationEvent& e) {
                calls.push_back(std::string(name) + "(" + std::to_string(e.intParameter) + "," +
                                std::to_string(e.floatParameter).substr(0, 3) + "," +
                                e.stringParameter + ")");
            });
        }
    }
    ~AnimatorTest() override { Resources::UnloadAll(); }

    AnimatorStateInfo Info() const { return animator->GetCurrentStateInfo(0); }

    GameObject* object = nullptr;
    GameObject* grandchild = nullptr;
    Tint* tint = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> calls;
};

TEST_F(AnimatorTest, HashesAreCrc32OfTheNames) {
    EXPECT_EQ(Animator::StringToHash("Idle"), 2081823275);
    EXPECT_EQ(Animator::StringToHash("Base Layer.Idle"), 1432961145);
    // The full path hash covers the layer name, a dot and the state name; the short hash covers
    // the state name alone.
    EXPECT_EQ(Info().fullPathHash, 1432961145);
    EXPECT_EQ(Info().shortNameHash, 2081823275);
    EXPECT_TRUE(Info().IsName("Idle"));
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Jump")));
    EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Fly")));
    // The controller has no layer 1, so even a known state name is not found there.
    EXPECT_FALSE(animator->HasState(1, Animator::StringToHash("Jump")));
}

TEST_F(AnimatorTest, PlayTakesEffectAtTheNextUpdate) {
    animator->Play("Jump");
    EXPECT_TRUE(Info().IsName("Idle")) << "the request waits for the animator's update";
    Frame();
    EXPECT_TRUE(Info().IsName("Jump"));
    // The update that enters the state also advances it by that frame: 1/60 s of a 0.5 s clip is
    // about 0.033.
    EXPECT_FLOAT_EQ(Info().normalizedTime, kDt / 0.5f);
    EXPECT_FLOAT_EQ(Info().length, 0.5f);
    EXPECT_FALSE(Info().loop);
}

TEST_F(AnimatorTest, PlayWithoutTimeKeepsAPlayingStateAndWithTimeRestartsIt) {
    animator->Play("Jump", 0, 0.0f);
    Frames(10);
    animator->Play("Jump");
    Frame();
    // Ten frames before the second Play and one after it count as eleven, about 0.367, so the
    // state was not restarted.
    EXPECT_FLOAT_EQ(Info().normalizedTime, 11 * kDt / 0.5f);
    animator->Play("Jump", 0, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(Info().normalizedTime, kDt / 0.5f);
    // Layer -1 finds the state as layer 0 does, and the given time is a fraction of the clip: it
    // starts at 0.5 and one frame adds 0.033.
    animator->Play("Jump", -1, 0.5f);
    Frame();
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f + kDt / 0.5f);
}

TEST_F(AnimatorTest, NormalizedTimeFollowsTheSpeedAndGrowsPastOne) {
    for (const float speed : {1.0f, 2.0f, 0.5f, 0.0f}) {
        animator->SetSpeed(speed);
        animator->Play("Jump", 0, 0.0f);
        Frames(60);
        // Jump does not loop, yet its time keeps counting passes: one second at speed 2 gives 4,
        // and speed 0 stays at 0.
        EXPECT_NEAR(Info().normalizedTime, 60 * kDt * speed / 0.5f, 1e-4f) << "speed " << speed;
    }
}

TEST_F(AnimatorTest, EventsCallHandlersWithArgumentsInOrder) {
    animator->Play("Jump", 0, 0.0f);
    // The clip ends after 30 frames; one more carries the time clearly past the end, whatever the
    // rounding of the added steps.
    Frames(31);  // once through the clip
    EXPECT_EQ(calls, (std::vector<std::string>{"Frame(10,0.0,)", "PlaySe(0,0.6,Se_Jump)",
                                               "Frame(11,0.0,)"}));
    calls.clear();
    Frames(30);
    EXPECT_TRUE(calls.empty()) << "a state that does not loop fires its events once";
}

TEST_F(AnimatorTest, AFrameThatJumpsOverSeveralEventsFiresThemAllInOrder) {
    // The default state Idle is playing. 135/60 s makes two full passes with both events, then a
    // quarter pass that reaches the first event but not the second, hence five calls.
    animator->SetSpeed(135.0f);  // one frame is 2.25 passes of the 1 s loop
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"Frame(0,0.0,)", "Frame(1,0.0,)", "Frame(0,0.0,)",
                                               "Frame(1,0.0,)", "Frame(0,0.0,)"}));
    EXPECT_NEAR(Info().normalizedTime, 2.25f, 1e-4f);
}

TEST_F(AnimatorTest, LoopingEventsFireOnEveryPass) {
    animator->Play("Spin", 0, 0.0f);
    Frames(60);  // 1 s = 10 passes of 0.1 s
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Tick(0,0.0,)"), 10);
}

TEST_F(AnimatorTest, TracksMoveScaleColourAndActivateChildren) {
    // Switched off first, so that finding it active later proves the track did it.
    grandchild->SetActive(false);
    animator->Play("Jump", 0, 0.0f);
    // 15 of the clip's 30 frames, so both the height rising from 0 to 1 and the alpha falling from
    // 1 to 0 stand at 0.5.
    Frames(15);  // 0.25 s: halfway
    EXPECT_NEAR(object->GetTransform().GetLocalPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(tint->color.a, 0.5f, 1e-4f);
    EXPECT_TRUE(grandchild->GetActiveSelf());
    Frames(30);  // past the end: the last keys hold
    EXPECT_FLOAT_EQ(object->GetTransform().GetLocalPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(tint->color.a, 0.0f);
    EXPECT_EQ(tint->color.r, 1.0f) << "other channels are left alone";
}

TEST_F(AnimatorTest, EnablingRestartsTheDefaultStateAndDisabledAnimatorsStandStill) {
    animator->Play("Jump", 0, 0.0f);
    Frames(5);
    animator->SetEnabled(false);
    const float held = Info().normalizedTime;
    Frames(5);
    EXPECT_FLOAT_EQ(Info().normalizedTime, held);
    animator->SetEnabled(true);
    // No frame runs between enabling and these checks: the reset to the default state happens at
    // once.
    EXPECT_TRUE(Info().IsName("Idle"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, HandlersOfDestroyedOwnersAreDroppedAndMissingOnesReportedOnce) {
    struct Owner : Component {};
    auto& owner = object->AddComponent<Owner>();
    int ownedCalls = 0;
    animator->AddEventHandler("Tick", owner, [&](const AnimationEvent&) { ++ownedCalls; });
    animator->Play("Spin", 0, 0.0f);
    // Six frames are one 0.1 s pass of Spin, so one Tick.
    Frames(6);
    EXPECT_EQ(ownedCalls, 1);
    Destroy(owner);
    // Two more passes fire Tick twice, but the count stays at 1 because the handler went with its
    // owner. The fixture's own Tick handler remains, so nothing is reported missing yet.
    Frames(12);
    EXPECT_EQ(ownedCalls, 1);

    // This removes the fixture's handler too. The next 12 frames fire Tick twice without a
    // handler, and the message must still appear only once.
    animator->RemoveEventHandlers("Tick");
    Frames(12);
    EXPECT_EQ(CountLog("Animator on 'chara': event 'Tick' of state 'Spin' has no handler"), 1);
}

TEST_F(AnimatorTest, AnExceptionInAHandlerIsLoggedAndTheOtherEventsStillFire) {
    // A second handler for the same event beside the fixture's. Jump fires Frame, PlaySe and
    // Frame, and all three must still be recorded although this one throws twice.
    animator->AddEventHandler("Frame",
                              [](const AnimationEvent&) { throw std::runtime_error("bad frame"); });
    animator->Play("Jump", 0, 0.0f);
    Frames(31);
    EXPECT_TRUE(HasLog("bad frame"));
    EXPECT_EQ(calls.size(), 3u);
}

// Start times from code that no clip can have: the request neither reads outside the keys nor
// leaves the state's time without meaning.
TEST_F(AnimatorTest, StartTimesOutsideTheNumbersAreSafe) {
    std::string error;
    auto controller = ParseAnimatorController(
        R"({"layers": [{"states": [{"name": "Idle", "length": 1},
             {"name": "Wave", "length": 1, "loop": true,
              "tracks": [{"property": "localPosition.x", "keys": [[0, 0], [1, 1]]}],
              "events": [{"normalizedTime": 0.5, "function": "Tick"}]}]}]})",
        error);
    ASSERT_NE(controller, nullptr) << error;
    animator->SetController(controller);
    struct Case {
        float normalizedTime;
        float expectedTime;  // after one frame
    };
    // Infinity and NaN start Wave at 0, so one frame leaves 1/60. At 1e30 a float is too coarse
    // for the added frame to change it.
    const Case cases[] = {
        {std::numeric_limits<float>::infinity(), kDt},  // as if no time were given
        {std::numeric_limits<float>::quiet_NaN(), kDt},
        {1e30f, 1e30f},
    };
    for (const Case& c : cases) {
        // Going back to Idle makes each case enter Wave anew; a Play without a time would
        // otherwise let a playing Wave run on.
        animator->Play("Idle", 0, 0.0f);
        Frame();
        calls.clear();
        animator->Play("Wave", 0, c.normalizedTime);
        Frame();
        EXPECT_TRUE(Info().IsName("Wave")) << c.normalizedTime;
        EXPECT_FLOAT_EQ(Info().normalizedTime, c.expectedTime) << c.normalizedTime;
        const float x = object->GetTransform().GetLocalPosition().x;
        EXPECT_TRUE(x >= 0.0f && x <= 1.0f) << c.normalizedTime << ": " << x;
        // One frame may pass the event at most once; a huge start time must not replay the passes
        // before it.
        EXPECT_LE(calls.size(), 1u) << c.normalizedTime;
    }
}

TEST_F(AnimatorTest, ASteadyFrameWithTracksAndEventsAllocatesNothing) {
    if (!testing_support::AllocationCounter::Available()) {
        GTEST_SKIP() << "no allocation hooks in this build";
    }
    int ticks = 0;
    for (const char* name : {"Frame", "PlaySe", "Tick"}) {
        animator->RemoveEventHandlers(name);  // the fixture's build strings
        animator->AddEventHandler(name, *tint, [&](const AnimationEvent&) { ++ticks; });
    }
    animator->Play("Spin", 0, 0.0f);
    // Frames outside the count let one-time allocations happen first. The 30 counted frames are
    // five passes of Spin, and the tick check proves events fired among them.
    Frames(10);
    const int before = ticks;
    EXPECT_EQ(testing_support::AllocationCounter::Count([&] { Frames(30); }), 0);
    EXPECT_GT(ticks, before);
    animator->Play("Jump", 0, 0.0f);
    // The state change itself happens in this uncounted frame.
    Frame();
    EXPECT_EQ(testing_support::AllocationCounter::Count([&] { Frames(10); }), 0)
        << "tracks that move, fade and activate";
}

TEST_F(AnimatorTest, UnknownStatesAreReported) {
    animator->Play("Fly");
    // The name is looked up at the update, so the report comes with this frame and the current
    // state plays on.
    Frame();
    EXPECT_TRUE(HasLog("Animator on 'chara': state 'Fly' is not found"));
    EXPECT_TRUE(Info().IsName("Idle"));
}

TEST_F(AnimatorTest, MissingAndMalformedControllerFilesAreReportedByName) {
    struct Case {
        const char* path;
        const char* message;
    };
    for (const Case c : {
             // The path is asked for in lower case, and the second message names the file as it is
             // spelled on disk. A failed load also drops the controller that was set before.
             Case{"anim/nothere", "anim/nothere: animator controller file not found (for 'chara')"},
             Case{"anim/zerolength",
                  "anim/ZeroLength.json: layers[0].states[1].length must be a number greater than "
                  "0"},
         }) {
        EXPECT_FALSE(animator->SetController(c.path));
        EXPECT_TRUE(HasLog(c.message)) << c.path;
        EXPECT_EQ(animator->GetController(), nullptr);
    }
    EXPECT_FALSE(animator->SetController("anim/truncated"));
    ASSERT_FALSE(Logs().empty());
    // Only the start is compared, as the rest of the message is the JSON parser's own wording.
    EXPECT_EQ(Logs().back().text.rfind("anim/Truncated.json: is not valid JSON", 0), 0u)
        << Logs().back().text;
    animator->Play("Idle");
    Frames(3);  // no controller: nothing happens, nothing breaks
    EXPECT_EQ(Info().fullPathHash, 0);
}

TEST(AnimatorControllerParserTest, RejectsWrongValuesWithTheirPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"[]", "the file must hold a JSON object"},
        {"{}", "layers is missing"},
        {R"({"layers": []})", "layers must hold at least one layer"},
        {R"({"layers": [{"states": [{"name": "A", "length": 1, "loop": 1}]}]})",
         "layers[0].states[0].loop must be true or false"},
        {R"({"layers": [{"states": [{"name": "A", "length": 1}, {"name": "A", "length": 1}]}]})",
         "layers[0].states[1].name 'A' is used by another state of the layer"},
        {R"({"layers": [{"defaultState": "B", "states": [{"name": "A", "length": 1}]}]})",
         "layers[0].defaultState 'B' is not a state of the layer"},
        {R"({"layers": [{"states": [{"name": "A", "length": 1, "tracks": [{"property": "size", "keys": [[0, 1]]}]}]}]})",
         "layers[0].states[0].tracks[0].property 'size' is not an animatable property"},
        {R"({"layers": [{"states": [{"name": "A", "length": 1, "tracks": [{"property": "active", "keys": [[2, 1]]}]}]}]})",
         "layers[0].states[0].tracks[0].keys[0] lies outside the clip (0 to 1.000000 s)"},
        {R"({"layers": [{"states": [{"name": "A", "length": 1, "events": [{"normalizedTime": 0.5, "function": "F", "int": 1.5}]}]}]})",
         "layers[0].states[0].events[0].int must be a 32-bit whole number"},
        {R"({"layers": [{"states": [{"name": "A", "length": 1, "events": [{"normalizedTime": 2, "function": "F"}]}]}]})",
         "layers[0].states[0].events[0].normalizedTime must lie between 0 and 1"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A rejected text gives no controller at all, and the error names the place by its path in
        // the JSON, with indices counted from 0.
        EXPECT_EQ(ParseAnimatorController(c.text, error), nullptr) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
