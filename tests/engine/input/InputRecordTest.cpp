/*
 * Checks the text format of input records and the recording and replay built on it. The parser
 * tests go from text to events, frame times and picture size, and from formatted lines back to the
 * same values. The run tests play a small physics game in one engine while recording to a
 * temporary file, then replay that file in a new engine and compare the final states. Recording or
 * replay has to start after the engine is made and before the frames it should cover.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/DragTracker.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;

TEST(InputRecordParseTest, ReadsEveryKindOfLine) {
    // The text mixes a blank line, a CRLF ending, a tab, an exponent and an indented comment, none
    // of which may disturb the five events. Two events may share a frame, as both on frame 12 do.
    const auto parsed = ParseInputRecord(
        "# slingclimb input 1\n\n12 down 270 480\r\n12\tmove 270.5 -3\n13 up 1e2 0\n"
        "  # a comment\n20 key-down Escape\n21 key-up F1\n",
        "run.txt");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.events.size(), 5u);
    EXPECT_EQ(parsed.events[1].frame, 12u);
    EXPECT_EQ(parsed.events[1].pointer.type, PointerEventType::Move);
    EXPECT_EQ(parsed.events[1].pointer.position, Vector2(270.5f, -3.0f));
    EXPECT_EQ(parsed.events[2].pointer.position, Vector2(100.0f, 0.0f));
    EXPECT_EQ(parsed.events[3].kind, RecordedInput::Kind::KeyDown);
    EXPECT_EQ(parsed.events[4].key, Key::F1);
}

TEST(InputRecordParseTest, ProblemsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 down 1 2\nx down 1 2\n",
         "rec:2: the frame number 'x' is not a whole number from 0 to 10^12"},
        {"5 down 1 2\n4 up 1 2\n", "rec:2: frame 4 comes after frame 5"},
        {"1 down 1\n", "rec:1: a pointer event needs exactly an x and a y"},
        {"1 down 1 nan\n", "rec:1: the position '1 nan' is not a pair of pixel coordinates"},
        {"1 down 1 1e30\n", "rec:1: the position '1 1e30' is not a pair of pixel coordinates"},
        {"1 key-down Esc\n", "rec:1: unknown key 'Esc'"},
        {"1 jump\n",
         "rec:1: unknown event 'jump' (expected down, move, up, key-down, key-up or time)"},
        {"7\n", "rec:1: expected '<frame> <event> ...', found '7'"},
        {"-1 up 0 0\n", "rec:1: the frame number '-1' is not a whole number from 0 to 10^12"},
        {"# slingclimb input 4\n1 up 0 0\n",
         "rec:1: the record is in format version 4, newer than this game reads (1 to 3)"},
        {"1 time\n", "rec:1: a frame time needs exactly one number of seconds from 0 to 3600"},
        {"1 time -0.01\n",
         "rec:1: a frame time needs exactly one number of seconds from 0 to 3600"},
        {"1 time nan\n", "rec:1: a frame time needs exactly one number of seconds from 0 to 3600"},
        {"1 time 1e9\n", "rec:1: a frame time needs exactly one number of seconds from 0 to 3600"},
        {"5 time 0.02\n4 up 1 2\n", "rec:2: frame 4 comes after frame 5"},
        {"# slingclimb input two\n", "rec:1: the format version 'two' is not a whole number"},
        {"# slingclimb input 2\n1 up 0 0\npicture 540 960\n",
         "rec:3: the picture size must come before the first event"},
        {"picture 540\n", "rec:1: expected 'picture <width> <height>' with sides from 1 to 16384"},
        {"picture 0 960\n",
         "rec:1: expected 'picture <width> <height>' with sides from 1 to 16384"},
        {"picture 540 nan\n",
         "rec:1: expected 'picture <width> <height>' with sides from 1 to 16384"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseInputRecord(c.text, "rec");
        EXPECT_EQ(parsed.error, c.error) << c.text;
        // An error discards the whole record, including valid lines before it: in the case of
        // frame 4 after frame 5, the first event had already been read.
        EXPECT_TRUE(parsed.events.empty());
        EXPECT_TRUE(parsed.frameTimes.empty());
    }
}

TEST(InputRecordParseTest, ThePictureLineGivesThePositionsScale) {
    EXPECT_EQ(ParseInputRecord("# slingclimb input 1\n1 down 1 2\n", "old").picture,
              Vector2(540.0f, 960.0f))
        << "records from before the picture line were made at the default size";
    // A picture line replaces the default size of 540 x 960 and has to stand before the events
    // whose positions it scales.
    const auto parsed =
        ParseInputRecord("# slingclimb input 2\npicture 1080 1920\n1 up 1 2\n", "x");
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.picture, Vector2(1080.0f, 1920.0f));
    EXPECT_EQ(ParseInputRecord(FormatInputRecordHeader(), "header").picture,
              Vector2(540.0f, 960.0f));
    EXPECT_EQ(ParseInputRecord("picture 540 0x\n", "bad").picture, Vector2(540.0f, 960.0f))
        << "a refused picture line leaves the size alone";
}

TEST(InputRecordParseTest, FormattedLinesReadBackExactly) {
    RecordedInput e;
    e.frame = 42;
    e.pointer = {PointerEventType::Move, {123.456789f, 0.1f}};
    // The time is a double and the position is made of floats, so the formatter has to write
    // enough digits for each to read back as the same value. The time line goes first because
    // frame 41 comes before frame 42. The text has no header line, and the parser accepts it
    // without one.
    const RecordedFrameTime t{41, 0.016734921345678901};
    const auto parsed = ParseInputRecord(FormatInputRecord(t) + FormatInputRecord(e), "x");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.events.size(), 1u);
    EXPECT_EQ(parsed.events[0].pointer.position.x, 123.456789f);
    EXPECT_EQ(parsed.events[0].pointer.position.y, 0.1f);
    ASSERT_EQ(parsed.frameTimes.size(), 1u);
    EXPECT_EQ(parsed.frameTimes[0].frame, 41u);
    EXPECT_EQ(parsed.frameTimes[0].seconds, t.seconds) << "to the last bit";
}

// A tiny game: dragging flings a ball (opposite to the drag), Escape counts.
class Flinger : public Component {
public:
    Ref<Rigidbody2D> ball;
    int backPresses = 0;
    int clicks = 0;

    void Update() override {
        if (Input::GetKeyDown(Key::Escape)) {
            ++backPresses;
        }
        for (const PointerEvent& e : Input::GetPointerEvents()) {
            for (const GestureEvent& g : _tracker.Feed(e)) {
                if (g.type == GestureType::EndDrag) {
                    // Measured from the press, not from the last move, so the impulse depends on
                    // the whole drag. The first recorded drag, from (200, 300) to (266, 442), is
                    // (66, 142) and gives an impulse of (-3.3, 7.1).
                    const Vector2 drag = g.position - g.pressPosition;
                    ball->AddForce(Vector2(-drag.x, drag.y) * 0.05f, ForceMode2D::Impulse);
                } else if (g.type == GestureType::Click) {
                    ++clicks;
                }
            }
        }
    }

private:
    // Lives as long as the component because a press and its release can arrive in different
    // frames.
    DragTracker _tracker;
};

// What a run leaves behind, copied out so that two runs can be compared after their engines are
// gone.
struct RunState {
    Vector2 position;
    Vector2 velocity;
    int backPresses = 0;
    int clicks = 0;
};

// A window's clock: every frame takes a little longer or shorter than the one before.
class UnevenClock : public FrameClock {
public:
    double NextFrameDelta() override {
        // None of these equals 1/60 exactly, not even 0.0167, so each frame run on this clock
        // needs its own time line in the record. The six values repeat, which makes every run on
        // this clock the same.
        static constexpr double kDeltas[] = {0.0131, 0.0219, 0.0167, 0.0342, 0.0098, 0.0171};
        return kDeltas[_frame++ % std::size(kDeltas)];
    }

private:
    std::size_t _frame = 0;
};

// Runs 240 frames of a fresh engine; `inject` queues input before a frame.
template <class Inject>
RunState RunGame(Inject&& inject, const std::function<void()>& beforeFirstFrame,
                 std::unique_ptr<FrameClock> clock = std::make_unique<FixedFrameClock>()) {
    Engine engine(std::move(clock));
    physics_test::Box("floor", {0, -2, 0}, {40, 1});
    GameObject& ballObject = GameObject::Create("ball");
    ballObject.AddComponent<CircleCollider2D>().SetRadius(0.3f);
    auto& ball = ballObject.AddComponent<Rigidbody2D>();
    auto& flinger = GameObject::Create("flinger").AddComponent<Flinger>();
    flinger.ball = ball;
    // Recording or replay starts here, when the engine and the scene exist but no frame has run,
    // so it covers the run from frame 1.
    beforeFirstFrame();
    for (int frame = 1; frame <= 240; ++frame) {
        // Queued input is taken by the next frame, so it has to be queued before RunFrame to count
        // for this frame number.
        inject(frame);
        engine.RunFrame();
    }
    return {ball.GetPosition(), ball.GetVelocity(), flinger.backPresses, flinger.clicks};
}

// Headless (1/60 s a frame) or windowed (frames of uneven real time), a replay in an engine whose
// own clock runs at 1/60 s ends exactly where the recorded run did.
TEST(InputRecordTest, AReplayOfARecordedRunReproducesItExactly) {
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "headless");
        // The process id keeps test processes running at the same time from sharing a file.
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() /
            ("slingclimb_input_" + std::to_string(::getpid()) + ".txt");
        auto live = [](int frame) {
            if (frame == 10)
                Input::QueuePointerEvent(PointerEventType::Down, {200, 300});
            // The first move, on frame 11, goes to (236.3, 378.1), far past the drag threshold, so
            // the release on frame 20 ends a drag and adds no click.
            if (frame >= 11 && frame < 20)
                Input::QueuePointerEvent(PointerEventType::Move,
                                         {200.0f + frame * 3.3f, 300.0f + frame * 7.1f});
            if (frame == 20)
                Input::QueuePointerEvent(PointerEventType::Up, {266, 442});
            if (frame == 60)
                Input::QueueKeyEvent(Key::Escape, true);
            if (frame == 61)
                Input::QueueKeyEvent(Key::Escape, false);
            // Press and release fall in one frame and lie 1 pixel apart, so the tracker sees both
            // in order and reports the run's only click.
            if (frame == 90) {
                Input::QueuePointerEvent(PointerEventType::Down, {10, 10});
                Input::QueuePointerEvent(PointerEventType::Up, {11, 10});
            }
            if (frame == 100)
                Input::QueuePointerEvent(PointerEventType::Down, {300, 500});
            if (frame == 102)
                Input::QueuePointerEvent(PointerEventType::Move, {150, 400});
            if (frame == 104)
                Input::QueuePointerEvent(PointerEventType::Up, {120, 380});
        };
        // The two clocks have different types, so the first is converted to a FrameClock pointer
        // by hand to give the conditional expression one type.
        const RunState recorded = RunGame(
            live, [&] { ASSERT_TRUE(Input::StartRecording(file)); },
            windowed ? std::unique_ptr<FrameClock>(std::make_unique<UnevenClock>())
                     : std::make_unique<FixedFrameClock>());
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(ParseInputRecord(text.str(), "rec").frameTimes.size(), windowed ? 240u : 0u)
            << "uneven frames are each written; 1/60 s frames need no line";
        EXPECT_EQ(recorded.backPresses, 1);
        EXPECT_EQ(recorded.clicks, 1);
        EXPECT_GT(std::abs(recorded.position.x), 1.0f) << "the drags flung the ball";

        // The replay ignores live input; the record alone drives the run.
        const RunState replayed = RunGame(
            [](int frame) {
                // If this press got through, the replay would count two back presses instead of
                // the recorded one.
                if (frame == 30)
                    Input::QueueKeyEvent(Key::Escape, true);
            },
            [&] { ASSERT_TRUE(Input::StartReplay(file)); });
        std::filesystem::remove(file);

        // Compared for exact equality, without a tolerance: a small difference in a frame time or
        // a position would carry on through the physics and show up here.
        EXPECT_EQ(replayed.position.x, recorded.position.x);
        EXPECT_EQ(replayed.position.y, recorded.position.y);
        EXPECT_EQ(replayed.velocity.x, recorded.velocity.x);
        EXPECT_EQ(replayed.velocity.y, recorded.velocity.y);
        EXPECT_EQ(replayed.backPresses, recorded.backPresses);
        EXPECT_EQ(replayed.clicks, recorded.clicks);
    }
}

// A window's screen is the size of its letterboxed picture (529 x 942 in a window a little
// smaller than the picture): the record keeps positions in the reference picture, so that the
// same record replays onto the same points of any screen.
TEST(InputRecordTest, PositionsAreRecordedInTheReferencePictureAndReplayedOntoTheScreen) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("slingclimb_scaled_" + std::to_string(::getpid()) + ".txt");
    {
        // This engine is destroyed at the end of the block, before the file is read back.
        Engine engine;
        Screen::SetSize(529, 942);
        ASSERT_TRUE(Input::StartRecording(file));
        // Recording scales by 540/529 across and 960/942 up, so (264.5, 471) is written as (270,
        // 480).
        Input::QueuePointerEvent(PointerEventType::Down, {264.5f, 471.0f});  // the centre
        engine.RunFrame();
        Input::QueuePointerEvent(PointerEventType::Up, {529.0f, 0.0f});  // the bottom-right
        engine.RunFrame();
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const InputRecordParse recorded = ParseInputRecord(text.str(), file.string());
    ASSERT_EQ(recorded.error, "");
    EXPECT_EQ(recorded.picture, Vector2(540.0f, 960.0f));
    ASSERT_EQ(recorded.events.size(), 2u);
    EXPECT_EQ(recorded.events[0].pointer.position, Vector2(270.0f, 480.0f));
    EXPECT_EQ(recorded.events[1].pointer.position, Vector2(540.0f, 0.0f));

    const std::pair<Vector2, Vector2> screens[] = {
        {{540.0f, 960.0f}, {270.0f, 480.0f}},  // headless
        {{529.0f, 942.0f}, {264.5f, 471.0f}},  // the window that recorded it
        {{1080.0f, 1920.0f}, {540.0f, 960.0f}},
    };
    for (const auto& [screen, centre] : screens) {
        Engine engine;
        Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        ASSERT_TRUE(Input::StartReplay(file));
        engine.RunFrame();
        // Stops at the first frame with pointer events, which is the press at the centre; the
        // release comes one frame later and would move the pointer to the corner. The check for a
        // finished replay keeps the loop from running forever when no event arrives.
        while (Input::GetPointerEvents().empty() &&
               !engine.GetSystem<InputSystem>().IsReplayFinished()) {
            engine.RunFrame();
        }
        EXPECT_EQ(Input::GetPointerPosition(), centre) << screen.x << " x " << screen.y;
    }
    std::filesystem::remove(file);
}

TEST(InputRecordTest, AMalformedOrMissingReplayIsReportedAndLiveInputStays) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("slingclimb_bad_" + std::to_string(::getpid()) + ".txt");
    // The unnamed stream closes at the end of this statement, so the whole text is in the file
    // before the replay opens it.
    std::ofstream(file) << "# slingclimb input 1\n3 down 1 2\n4 fly\n";
    std::vector<std::string> errors;
    ScopedLogListener listener([&](std::string_view text, std::string_view, LogType type) {
        if (type == LogType::Error)
            errors.emplace_back(text);
    });
    // Both failures below are expected, so they are kept off stderr and collected by the listener;
    // the earlier setting is put back afterwards.
    const bool stderrWas = Log::StderrEnabled();
    Log::SetStderrEnabled(false);
    Engine engine;
    EXPECT_FALSE(Input::StartReplay(file));
    EXPECT_FALSE(Input::StartReplay(file.string() + ".missing"));
    Log::SetStderrEnabled(stderrWas);
    std::filesystem::remove(file);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              file.string() +
                  ":3: unknown event 'fly' (expected down, move, up, key-down, key-up or time)");
    // Finding the text at position 0 means that the message starts with it; what follows is left
    // unchecked.
    EXPECT_EQ(errors[1].rfind(file.string() + ".missing: cannot read the input record", 0), 0u)
        << errors[1];
    EXPECT_FALSE(engine.GetSystem<InputSystem>().IsReplaying());
    // A refused replay must not leave live input switched off, so a key queued now has to arrive.
    Input::QueueKeyEvent(Key::Escape, true);
    engine.RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
}

}  // namespace
