/*
 * Feeds hand-written pointer events to a DragTracker and checks which gestures come out, in what
 * order and where. Two of the tests turn each gesture into a short text such as begin@15, so that
 * a whole sequence compares as one list. A tracker remembers its press between calls to Feed, so
 * the events of a case go in order to one tracker, and each case starts with a new one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/DragTracker.h"

namespace {

using namespace engine;

std::string Name(GestureType t) {
    switch (t) {
        case GestureType::PointerDown:
            return "down";
        case GestureType::BeginDrag:
            return "begin";
        case GestureType::Drag:
            return "drag";
        case GestureType::EndDrag:
            return "end";
        case GestureType::PointerUp:
            return "up";
        case GestureType::Click:
            return "click";
    }
    return "?";
}

std::vector<std::string> Gestures(DragTracker& tracker, const std::vector<PointerEvent>& events) {
    std::vector<std::string> out;
    for (const PointerEvent& e : events) {
        for (const GestureEvent& g : tracker.Feed(e)) {
            // Only x is kept, cut to a whole number, so the cases have to tell their positions
            // apart by x.
            out.push_back(Name(g.type) + "@" + std::to_string(static_cast<int>(g.position.x)));
        }
    }
    return out;
}

constexpr auto D = PointerEventType::Down;
constexpr auto M = PointerEventType::Move;
constexpr auto U = PointerEventType::Up;

TEST(DragTrackerTest, GesturesFollowTheThreshold) {
    struct Case {
        const char* name;
        std::vector<PointerEvent> events;
        std::vector<std::string> gestures;
    };
    // With a threshold of 5, the wobble gets no further than (3, 3), about 4.24, and stays a
    // click. In the last case the press stays at 10: measured from the second press, the move to
    // 30 would have no length and begin no drag.
    const Case cases[] = {
        {"tap", {{D, {10, 10}}, {U, {10, 10}}}, {"down@10", "up@10", "click@10"}},
        {"wobble below the threshold is still a click",
         {{D, {10, 10}}, {M, {14, 10}}, {M, {13, 13}}, {U, {14, 10}}},
         {"down@10", "up@14", "click@14"}},
        {"a drag begins at exactly the threshold",
         {{D, {10, 10}}, {M, {15, 10}}, {M, {40, 10}}, {U, {40, 10}}},
         {"down@10", "begin@15", "drag@15", "drag@40", "up@40", "end@40"}},
        {"moves without a press are ignored", {{M, {10, 10}}, {U, {10, 10}}}, {}},
        {"a second press while pressed starts nothing",
         {{D, {10, 10}}, {D, {30, 10}}, {M, {30, 10}}, {U, {30, 10}}},
         {"down@10", "begin@30", "drag@30", "up@30", "end@30"}},
    };
    for (const Case& c : cases) {
        DragTracker tracker(5.0f);
        EXPECT_EQ(Gestures(tracker, c.events), c.gestures) << c.name;
        EXPECT_FALSE(tracker.IsPressed()) << c.name;
    }
}

TEST(DragTrackerTest, EventsCarryThePressPositionAndDeltas) {
    DragTracker tracker(5.0f);
    tracker.Feed({D, {100, 200}});
    const auto r = tracker.Feed({M, {100, 260}});
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.events[1].pressPosition, Vector2(100, 200));
    EXPECT_EQ(r.events[1].delta, Vector2(0, 60));
    EXPECT_TRUE(tracker.IsDragging());
    // Cancelling a drag gives EndDrag alone, without a PointerUp, and drops the press.
    const auto end = tracker.Cancel();
    ASSERT_EQ(end.count, 1);
    EXPECT_EQ(end.events[0].type, GestureType::EndDrag);
    EXPECT_TRUE(tracker.Feed({U, {0, 0}}).empty()) << "a cancelled press has no release";
}

TEST(DragTrackerTest, TheDefaultThresholdIsASetting) {
    EXPECT_EQ(DragTracker::DefaultThreshold(), 5.0f);
    DragTracker::SetDefaultThreshold(20.0f);
    // A tracker takes the default when it is made, so this one keeps 20 after the next line sets 5
    // again, and a move of 10 stays a click.
    DragTracker wide;
    DragTracker::SetDefaultThreshold(5.0f);
    EXPECT_EQ(wide.GetThreshold(), 20.0f);
    EXPECT_EQ(Gestures(wide, {{D, {0, 0}}, {M, {10, 0}}, {U, {10, 0}}}),
              (std::vector<std::string>{"down@0", "up@10", "click@10"}));
    DragTracker::SetDefaultThreshold(-1.0f);  // not a distance: ignored
    EXPECT_EQ(DragTracker::DefaultThreshold(), 5.0f);
}

}  // namespace
