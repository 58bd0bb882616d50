/*
 * Checks how routines start, wait, end and fail when driven by the engine's frames. The test
 * bodies are free coroutines that take the fixture by reference and write to its trace, often with
 * the frame number, so a test can compare both the order and the timing of steps. Host components
 * own the routines, and Frame moves them on. Handles and the scheduler's live count then show what
 * is still running. Later tests cover stopping from inside a step, from a wait condition and from
 * another component.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Routine;
using testing_support::AllocationCounter;

class Host : public engine::Component {};

// Counts down a number of checks before it lets go.
class Countdown : public engine::CustomWait {
public:
    explicit Countdown(int checks) : _left(checks) {}
    // The value is tested before it is lowered, so Countdown(2) answers true, true, false and lets
    // go on the third call.
    bool KeepWaiting() override { return _left-- > 0; }

private:
    int _left;
};

class RoutineTest : public testing_support::EngineTest {
public:
    // Created after the EngineTest base is constructed, as members are initialised after bases. It
    // is public, like trace, because the free coroutines below use it.
    Host& host = GameObject::Create("host").AddComponent<Host>();
    std::vector<std::string> trace;

    // The frame number at which each step happened.
    void Note(const std::string& what) {
        // Gives entries such as "first@0", where 0 is the frame count before any Frame call.
        trace.push_back(what + "@" + std::to_string(engine::Time::FrameCount()));
    }
};

struct WaitCase {
    const char* name;
    // The coroutine keeps the fixture reference across its waits, so the fixture must outlive it.
    std::function<Routine(RoutineTest&)> body;
    int endFrame;  // frame in which the routine reaches its end
};

Routine AfterFrame(RoutineTest& t) {
    co_await engine::NextFrame{};
    // Written without a frame number because the table's cases share one engine, whose frame count
    // goes on from case to case.
    t.trace.push_back("end");
}
Routine AfterSeconds(RoutineTest& t) {
    // Five frames give about 0.083 s, which is too short; the sixth brings it to 0.1 s.
    co_await engine::WaitForSeconds(0.09);  // 6 frames of 1/60 s
    t.trace.push_back("end");
}
Routine AfterCondition(RoutineTest& t) {
    const auto start = engine::Time::FrameCount();
    // The start frame is captured by value. Started at frame 10, the condition is false at 10, 11
    // and 12 and true at 13, three frames later.
    co_await engine::WaitUntil([start] { return engine::Time::FrameCount() >= start + 3; });
    t.trace.push_back("end");
}
Routine AfterKeepWaiting(RoutineTest& t) {
    co_await Countdown(2);  // tested at the wait (frame 0), then frames 1 and 2
    t.trace.push_back("end");
}
Routine Inner(RoutineTest& t) {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    t.trace.push_back("inner");
}
Routine AfterNested(RoutineTest& t) {
    // Awaits the coroutine itself, without giving it to the host, whereas AfterStartedRoutine
    // awaits the handle of a routine started on its own. Both must go on in the frame in which
    // Inner ends.
    co_await Inner(t);
    t.trace.push_back("end");
}
Routine AfterStartedRoutine(RoutineTest& t) {
    co_await t.host.StartRoutine(Inner(t));
    t.trace.push_back("end");
}

TEST_F(RoutineTest, WaitKindsTable) {
    const std::vector<WaitCase> cases = {
        {"one frame", AfterFrame, 1},
        {"seconds of scaled time", AfterSeconds, 6},
        {"condition tested once per frame", AfterCondition, 3},
        {"keep-waiting object", AfterKeepWaiting, 2},
        {"nested routine: the same frame as the inner one ends", AfterNested, 2},
        {"started routine: the same frame as the inner one ends", AfterStartedRoutine, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        const auto startFrame = engine::Time::FrameCount();
        host.StartRoutine(c.body(*this));
        int frames = 0;
        // The limit of 100 turns a wait that never ends into a failed comparison instead of a
        // hang. The search needs the exact text "end", so the "inner" entry does not stop the
        // loop.
        while (std::find(trace.begin(), trace.end(), "end") == trace.end() && frames < 100) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.endFrame) << "started after frame " << startFrame;
    }
}

Routine FirstStepInside(RoutineTest& t) {
    t.Note("first");
    co_await engine::NextFrame{};
    t.Note("second");
}

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
    auto handle = host.StartRoutine(FirstStepInside(*this));
    EXPECT_EQ(trace, (std::vector<std::string>{"first@0"}));
    EXPECT_TRUE(handle.IsRunning());
    Frame();
    // The first note was made before any frame ran, and the second in the frame after the wait.
    EXPECT_EQ(trace, (std::vector<std::string>{"first@0", "second@1"}));
    EXPECT_FALSE(handle.IsRunning());
}

// Has no end of its own, so a handle to it that is no longer running shows that something stopped
// it. It notes a tick before its first wait, so a successful start leaves a trace at once.
Routine Forever(RoutineTest& t) {
    while (true) {
        t.Note("tick");
        co_await engine::NextFrame{};
    }
}

TEST_F(RoutineTest, StopOneOrAllAndEndWithComponent) {
    auto a = host.StartRoutine(Forever(*this));
    auto b = host.StartRoutine(Forever(*this));
    // Both routines come from the same coroutine on the same host, so stopping one must go by its
    // handle and leave the other running.
    host.StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    host.StopAllRoutines();
    EXPECT_FALSE(b.IsRunning());

    auto c = host.StartRoutine(Forever(*this));
    host.GetGameObject().SetActive(false);
    EXPECT_FALSE(c.IsRunning()) << "an inactive object's routines end";

    // Needed before the next start, since an inactive object refuses new routines.
    host.GetGameObject().SetActive(true);
    auto d = host.StartRoutine(Forever(*this));
    engine::Destroy(host.GetGameObject());
    // The handle is checked after a full frame, by which time the destruction has taken effect.
    Frame();
    EXPECT_FALSE(d.IsRunning()) << "routines end with their component";
    EXPECT_EQ(GetEngine().Routines().LiveCount(), 0u);
}

Routine Pause() {
    co_await engine::WaitForSeconds(0.05);
}
Routine Brief() {
    // The nested wait gives a second coroutine frame, so the allocation test covers nested
    // routines too.
    co_await Pause();
    co_await engine::NextFrame{};
}

// Once the engine has run as many routines at a time as it will, starting them (their frames,
// nested ones too), waiting and ending them allocates nothing; the handles of ended routines
// never name the routines that reuse their places.
TEST_F(RoutineTest, ARunOfRoutinesLikeAnEarlierOneAllocatesNothing) {
    if (!AllocationCounter::Available()) {
        GTEST_SKIP() << "no allocation hooks in this build";
    }
    Host& other = GameObject::Create("other").AddComponent<Host>();
    std::vector<engine::RoutineHandle> handles;
    // Room is made here, and clear() keeps it, so refilling the vector does not add allocations to
    // the count.
    handles.reserve(3);
    const auto startThree = [&] {
        handles.clear();
        // Two owners take turns, so the places of ended routines are reused across hosts as well.
        for (Host* owner : {&host, &other, &host}) {
            handles.push_back(owner->StartRoutine(Brief()));
        }
    };
    // This first round runs outside the count and lets the engine reach the size it needs for
    // three such routines.
    startThree();
    ASSERT_TRUE(handles[2].IsRunning());
    Frames(10);
    // Copied before the counted part, because copying a vector allocates and startThree empties
    // the original.
    const std::vector<engine::RoutineHandle> earlier = handles;
    bool earlierRunning = false;
    EXPECT_EQ(AllocationCounter::Count([&] {
                  startThree();
                  // Asked while the new routines are running, when a stale handle could be
                  // mistaken for one that took over its place. The answer is kept in a flag and
                  // checked after the count.
                  for (const engine::RoutineHandle& h : earlier) {
                      earlierRunning = earlierRunning || h.IsRunning();
                  }
                  Frames(10);
              }),
              0);
    EXPECT_FALSE(earlierRunning);
    for (const engine::RoutineHandle& h : handles) {
        EXPECT_FALSE(h.IsRunning());
    }
    EXPECT_EQ(GetEngine().Routines().LiveCount(), 0u);
}

TEST_F(RoutineTest, CannotStartOnInactiveObject) {
    host.GetGameObject().SetActive(false);
    auto handle = host.StartRoutine(Forever(*this));
    EXPECT_FALSE(handle.IsRunning());
    // Forever notes a tick in its first step, so an empty trace shows that not even that step ran.
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(Logs().size(), 1u);
}

Routine Throws(RoutineTest& t) {
    co_await engine::NextFrame{};
    t.Note("before");
    throw std::runtime_error("routine failed");
}
Routine AwaitsThrower(RoutineTest& t) {
    // The exception comes out of this wait. Nothing catches it here, so the outer routine ends too
    // and the note below is not reached.
    co_await Throws(t);
    t.Note("never");
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineOnly) {
    auto failing = host.StartRoutine(AwaitsThrower(*this));
    auto other = host.StartRoutine(Forever(*this));
    Frames(3);
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_TRUE(other.IsRunning());
    // Throws fails in frame 1, so a waiter that wrongly went on would have left its note with that
    // number.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "never@1"), 0);
    // One entry for the whole chain: the failure is not logged again for the outer routine.
    ASSERT_EQ(CountLog("routine failed"), 1);
    EXPECT_EQ(Logs().front().type, engine::LogType::Exception);
    EXPECT_EQ(Logs().front().stackTrace, "routine of Host on 'host'");
}

Routine StopsItself(RoutineTest& t) {
    // Runs inside StartRoutine, before the caller has its handle, so the stop request reaches a
    // routine still in its first step.
    t.host.StopAllRoutines();
    t.Note("after stop");  // the current step still finishes, like any code after a stop request
    co_await engine::NextFrame{};
    t.Note("never");
}

TEST_F(RoutineTest, StoppingItselfEndsAtTheNextWait) {
    auto h = host.StartRoutine(StopsItself(*this));
    Frames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(trace, (std::vector<std::string>{"after stop@0"}));
}

Routine SecondsLoop(RoutineTest& t) {
    // Needs three frames of scaled time: two give about 0.033 s and the third brings it to 0.05 s.
    co_await engine::WaitForSeconds(0.04);
    t.Note("done");
}

TEST_F(RoutineTest, TimeScaleZeroHoldsSecondsButNotFrames) {
    engine::Time::SetTimeScale(0.0f);
    host.StartRoutine(SecondsLoop(*this));
    host.StartRoutine(AfterFrame(*this));
    const double before = engine::Time::CurrentTime();
    Frames(30);
    EXPECT_EQ(engine::Time::CurrentTime(), before) << "scaled time is frozen";
    // Thirty frames are about 0.5 s of real time, which goes on while scaled time stands still.
    EXPECT_GT(engine::Time::RealtimeSinceStartup(), 0.4);
    EXPECT_EQ(trace, (std::vector<std::string>{"end"}));
    engine::Time::SetTimeScale(1.0f);
    Frames(3);
    // The frozen frames counted nothing towards the wait: it needs the three frames after the
    // scale is restored, 31, 32 and 33.
    EXPECT_EQ(trace, (std::vector<std::string>{"end", "done@33"}));
}

// Takes the wait by value, so it lives in the coroutine's frame and not in the caller's temporary.
Routine WaitsOn(RoutineTest& t, engine::WaitUntil wait) {
    co_await wait;
    t.Note("after");
}

TEST_F(RoutineTest, ConditionsThatThrowOrStopTheirRoutineEndItSafely) {
    struct Case {
        const char* name;
        // Asked at the wait (call 0) and then once per frame.
        std::function<bool(Host& owner, int call)> condition;
        const char* log;  // the exception's text, if one is logged
    };
    const std::vector<Case> cases = {
        {"throws in a later frame",
         [](Host&, int call) -> bool {
             // Call 0 must pass quietly, so that the routine is already waiting when the condition
             // acts in the next frame.
             if (call > 0) {
                 throw std::runtime_error("condition failed");
             }
             return false;
         },
         "condition failed"},
        {"stops its own routine",
         [](Host& owner, int call) {
             if (call > 0) {
                 owner.StopAllRoutines();
             }
             return false;
         },
         nullptr},
        {"deactivates its owner",
         [](Host& owner, int call) {
             if (call > 0) {
                 owner.GetGameObject().SetActive(false);
             }
             return false;
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        // Each case gets its own owner, because one of them leaves it inactive.
        Host& owner = GameObject::Create(c.name).AddComponent<Host>();
        // Shared, so the count stays the same one however often the condition is copied.
        auto calls = std::make_shared<int>(0);
        auto handle = owner.StartRoutine(WaitsOn(*this, engine::WaitUntil([&owner, &c, calls] {
            return c.condition(owner, (*calls)++);
        })));
        ASSERT_TRUE(handle.IsRunning());
        EXPECT_NO_THROW(Frames(2));
        EXPECT_FALSE(handle.IsRunning());
        // "after" must be missing: a routine ended by its own condition does not go past the wait.
        EXPECT_TRUE(trace.empty());
        if (c.log != nullptr) {
            EXPECT_EQ(CountLog(c.log), 1);
            EXPECT_TRUE(!Logs().empty() && Logs().back().type == engine::LogType::Exception);
        }
        EXPECT_EQ(GetEngine().Routines().LiveCount(), 0u);
    }
}

Routine AwaitsHandle(RoutineTest& t, engine::RoutineHandle inner) {
    co_await inner;
    t.Note("waiter goes on");
}

class Stopper : public engine::Component {
public:
    void Update() override {
        // Acts once, in frame 2, after the waiter has begun waiting. Host must be on the same
        // object, as the result of GetComponent is used unchecked.
        if (engine::Time::FrameCount() == 2) {
            GetGameObject().GetComponent<Host>()->StopRoutine(target);
        }
    }
    engine::RoutineHandle target;
};

TEST_F(RoutineTest, StoppingAnAwaitedRoutineLetsTheWaiterGoOnInThatFrame) {
    auto inner = host.StartRoutine(Forever(*this));
    host.StartRoutine(AwaitsHandle(*this, inner));
    // The target is set before any frame runs, so Update finds it in place.
    host.GetGameObject().AddComponent<Stopper>().target = inner;
    Frames(3);
    EXPECT_FALSE(inner.IsRunning());
    // The number matters: the stop happens in frame 2, and a waiter woken a frame late would note
    // 3.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "waiter goes on@2"), trace.end());
}

}  // namespace

// The name is taken by value because callers pass a temporary that is gone before the first wait
// ends. Waiting before noting means that starting it leaves no trace.
Routine Named(RoutineTest& t, std::string name) {
    while (true) {
        co_await engine::NextFrame{};
        t.Note(name);
    }
}

// Waits on `inner`; when that ends, starts another routine on the same host.
Routine RestartsAfter(RoutineTest& t, engine::RoutineHandle inner, engine::RoutineHandle* started) {
    // Goes on when inner is stopped as well as when it finishes, which is how a new routine comes
    // to start in the middle of StopAllRoutines.
    co_await inner;
    *started = t.host.StartRoutine(Forever(t));
}

TEST_F(RoutineTest, StoppingOneOwnersRoutinesLeavesTheOthersInStartOrder) {
    auto& other = GameObject::Create("other").AddComponent<Host>();
    for (int i = 0; i < 3; ++i) {
        // Starts alternate between the owners (o0, h0, o1, h1, o2, h2), so removing host's
        // routines leaves gaps between those that stay.
        other.StartRoutine(Named(*this, "o" + std::to_string(i)));
        host.StartRoutine(Named(*this, "h" + std::to_string(i)));
    }
    // One of host's routines, woken by another's end, starts one more on host: it ends too.
    auto inner = host.StartRoutine(Forever(*this));
    engine::RoutineHandle late;
    host.StartRoutine(RestartsAfter(*this, inner, &late));
    Frame();
    host.StopAllRoutines();
    // A nonzero id shows that the routine really was started; without that check, a handle that
    // was never set would pass as not running.
    EXPECT_TRUE(late.Id() != 0 && !late.IsRunning()) << "started while the owner's routines ended";
    // Drops the notes from before the stop, so the comparison below covers a single frame.
    trace.clear();
    Frame();
    const std::uint64_t f = engine::Time::FrameCount();
    const auto at = [f](const char* name) { return std::string(name) + "@" + std::to_string(f); };
    EXPECT_EQ(trace, (std::vector<std::string>{at("o0"), at("o1"), at("o2")}));
    EXPECT_EQ(GetEngine().Routines().LiveCount(), 3u);
    engine::Destroy(other.GetGameObject());
    Frame();
    EXPECT_EQ(GetEngine().Routines().LiveCount(), 0u);
}
