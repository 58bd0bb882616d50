/*
 * Checks collider outlines as points and as drawn pixels, and the frame timing that comes with the
 * debug views. The outline test compares the bounds of the built points with boxes worked out by
 * hand. The timing tests follow the engine's record, which exists while the views are on or a
 * timing display is shown, and the ring of frames it keeps. The last test renders to an offscreen
 * target and reads pixels back with the views off and on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/debug/ColliderOutline.h"
#include "engine/debug/DebugViewSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector2;

class DebugViewsTest : public testing_support::EngineTest {
protected:
    // The screen size is static state, so a size left behind by one test would reach the next.
    ~DebugViewsTest() override {
        engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
    }
    engine::DebugViewSystem& Views() { return GetEngine().GetSystem<engine::DebugViewSystem>(); }
    // Press and release go into separate frames, so that a second call is a new press. Each call
    // therefore runs two frames, which counts towards the timing record.
    void PressF3() {
        engine::Input::QueueKeyEvent(engine::Key::F3, true);
        Frame();
        engine::Input::QueueKeyEvent(engine::Key::F3, false);
        Frame();
    }
};

// Starts inside out, so the first point sets both corners. With no points min stays above max, and
// the comparison with a real box fails.
struct Bounds {
    Vector2 min{1e9f, 1e9f};
    Vector2 max{-1e9f, -1e9f};
};

// Keeps only the extent, so the number and order of an outline's points are left free.
Bounds BoundsOf(const engine::ColliderOutline& outline) {
    Bounds b;
    for (Vector2 p : outline.points) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

// Each kind's outline, in world space, on an object at (10, 20) scaled 2 x and turned 90 degrees
// (local x points along world y): what the collider's own settings say, through its transform.
TEST_F(DebugViewsTest, OutlinesFollowEachColliderKindThroughItsTransform) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        Vector2 min;
        Vector2 max;
        bool closed;
    };
    const Case cases[] = {
        {"box with offset",
         [](GameObject& o) {
             // Local x runs 0..2 and y -0.5..0.5; doubled that is 0..4 and -1..1. The quarter turn
             // sends (x, y) to (-y, x), so around (10, 20) the world box is x 9..11, y 20..24.
             auto& box = o.AddComponent<engine::BoxCollider2D>();
             box.SetSize({2.0f, 1.0f});
             box.SetOffset({1.0f, 0.0f});
         },
         {9.0f, 20.0f},
         {11.0f, 24.0f},
         true},
        {"circle",
         [](GameObject& o) { o.AddComponent<engine::CircleCollider2D>().SetRadius(0.5f); },
         {9.0f, 19.0f},
         {11.0f, 21.0f},
         true},
        {"vertical capsule",
         [](GameObject& o) {
             // Half sizes 0.5 and 1.5 double to 1 and 3, and the turn lays the long side along
             // world x: 10 ± 3 by 20 ± 1.
             o.AddComponent<engine::CapsuleCollider2D>().SetSize({1.0f, 3.0f});
         },
         {7.0f, 19.0f},
         {13.0f, 21.0f},
         true},
        {"polygon",
         [](GameObject& o) {
             // The corners land on (10, 20), (10, 22) and (8, 20).
             o.AddComponent<engine::PolygonCollider2D>().SetPoints({{0, 0}, {1, 0}, {0, 1}});
         },
         {8.0f, 20.0f},
         {10.0f, 22.0f},
         true},
        {"edge",
         [](GameObject& o) {
             // The points land on (10, 18), (10, 22) and (8, 22). This is the one kind whose
             // outline stays open, with no line from the last point back to the first.
             o.AddComponent<engine::EdgeCollider2D>().SetPoints({{-1, 0}, {1, 0}, {1, 1}});
         },
         {8.0f, 18.0f},
         {10.0f, 22.0f},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = GameObject::Create(c.name);
        o.GetTransform().SetPosition({10.0f, 20.0f, 0.0f});
        o.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
        o.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
        c.add(o);
        engine::ColliderOutline outline;
        // Built without running a frame since the collider was added, so the outline must come
        // from the current settings and transform, not from a later physics step.
        BuildColliderOutline(*o.GetComponent<engine::Collider2D>(), outline);
        EXPECT_EQ(outline.closed, c.closed);
        const Bounds b = BoundsOf(outline);
        // The margin allows for a 90 degree turn not being exact in floats. For the round shapes
        // it also means that the outline's points must come this close to the true extremes.
        EXPECT_NEAR(b.min.x, c.min.x, 1e-3f);
        EXPECT_NEAR(b.min.y, c.min.y, 1e-3f);
        EXPECT_NEAR(b.max.x, c.max.x, 1e-3f);
        EXPECT_NEAR(b.max.y, c.max.y, 1e-3f);
    }
}

TEST_F(DebugViewsTest, F3SwitchesTheViewsAndTheFrameTimingOnAndOff) {
    EXPECT_FALSE(Views().IsEnabled());
    EXPECT_EQ(GetEngine().GetFrameTiming(), nullptr);
    PressF3();
    ASSERT_TRUE(Views().IsEnabled());
    const engine::FrameTimingRecord* timing = GetEngine().GetFrameTiming();
    ASSERT_NE(timing, nullptr);
    Frames(3);
    ASSERT_GE(timing->Count(), 3u);
    const auto& latest = timing->Recent(0);
    // The newest entry already has the current frame's number, so a frame is recorded by the time
    // Frame returns; the entry before it must be the frame just before.
    EXPECT_EQ(latest.frame, engine::Time::FrameCount());
    EXPECT_EQ(timing->Recent(1).frame + 1, latest.frame);
    for (float us : latest.microseconds) {
        // A single part may be too short to measure and read zero, but the whole frame must take
        // some time.
        EXPECT_GE(us, 0.0f);
    }
    EXPECT_GT(latest.Total(), 0.0f);
    PressF3();
    EXPECT_FALSE(Views().IsEnabled());
    EXPECT_EQ(GetEngine().GetFrameTiming(), nullptr);
}

// A display of the timing keeps the record through the views going off, and lets it go when it
// closes unless the views are still on.
TEST_F(DebugViewsTest, AShownTimingKeepsItsRecordWhateverTheViewsDo) {
    Views().SetTimingShown(true);
    const engine::FrameTimingRecord* timing = GetEngine().GetFrameTiming();
    ASSERT_NE(timing, nullptr);
    Frames(2);
    // The views go on and off again while the display still holds the record. With the two frames
    // above, the presses make six frames, of which the test asks for at least four.
    PressF3();
    PressF3();
    EXPECT_FALSE(Views().IsEnabled());
    // The address is compared before the record is read, since `timing` would dangle if the record
    // had been freed and made anew.
    ASSERT_EQ(GetEngine().GetFrameTiming(), timing) << "the same record, with its frames";
    EXPECT_GE(timing->Count(), 4u);
    // Now the other way round: the views are on when the display closes, so the record must last
    // until the next press turns them off.
    PressF3();
    Views().SetTimingShown(false);
    EXPECT_NE(GetEngine().GetFrameTiming(), nullptr) << "the views still want it";
    PressF3();
    EXPECT_EQ(GetEngine().GetFrameTiming(), nullptr);
}

TEST_F(DebugViewsTest, TheRecordKeepsTheLastFramesOnly) {
    engine::FrameTimingRecord record;
    // Adds five frames more than the record holds, so frames 1 to 5 drop out. The newest is
    // kFrames + 5, and the oldest, kFrames - 1 steps back, is 6.
    for (std::uint64_t f = 1; f <= engine::FrameTimingRecord::kFrames + 5; ++f) {
        engine::FrameTimingRecord::Frame frame;
        frame.frame = f;
        record.Add(frame);
    }
    EXPECT_EQ(record.Count(), engine::FrameTimingRecord::kFrames);
    EXPECT_EQ(record.Recent(0).frame, engine::FrameTimingRecord::kFrames + 5);
    EXPECT_EQ(record.Recent(engine::FrameTimingRecord::kFrames - 1).frame, 6u);
}

// A solid box and a trigger circle, outlined in their colours where the camera shows them; the
// inside stays the background.
TEST_F(DebugViewsTest, OutlinesAreDrawnInTheirColoursWhereTheCameraShowsThem) {
    engine::OffscreenTarget target(200, 200);
    ASSERT_TRUE(target.IsValid());
    GameObject& cameraObject = GameObject::Create("MainCamera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(1.0f);  // 2 x 2 units, 100 px per unit
    camera.SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
    GameObject& wall = GameObject::Create("wall");
    wall.GetTransform().SetPosition({-0.5f, 0.0f, 0.0f});
    // Half a unit left of the centre is pixel 50, and half of 0.6 units is 30 pixels, which puts
    // the left edge at x 20.
    wall.AddComponent<engine::BoxCollider2D>().SetSize({0.6f, 0.6f});
    GameObject& area = GameObject::Create("area");
    area.GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
    auto& circle = area.AddComponent<engine::CircleCollider2D>();
    // Centred on pixel 150 with 30 pixels of radius, so the right edge is at x 180.
    circle.SetRadius(0.3f);
    circle.SetIsTrigger(true);

    Frame();
    auto plain = target.Capture();
    ASSERT_TRUE(plain);
    // The same place as the box's left edge checked below, so the later colour there must come
    // from the views. The shift drops the lowest byte, alpha.
    EXPECT_EQ(plain->PixelAt(20, 100) >> 8, 0x000000u) << "off: nothing drawn";

    Views().SetEnabled(true);
    Frame();
    auto frame = target.Capture();
    ASSERT_TRUE(frame);
    // Whether the pixel (from the top-left) shows `color`, give or take rounding.
    auto shows = [&](int x, int y, engine::Color color) {
        const std::uint32_t p = frame->PixelAt(x, y);
        const float channels[3] = {color.r, color.g, color.b};
        for (int i = 0; i < 3; ++i) {
            // Red is in the top byte, then green and blue: the shifts are 24, 16 and 8. Alpha is
            // not compared.
            const int byte = static_cast<int>((p >> (24 - 8 * i)) & 0xffu);
            if (std::abs(byte - static_cast<int>(channels[i] * 255.0f)) > 2) {
                return false;
            }
        }
        return true;
    };
    // Lines are 2 pixels wide: some pixel within 2 of an edge shows its colour.
    auto edgeShows = [&](int x, int y, engine::Color color) {
        // Searches the 5 x 5 pixels around the point, so the test does not depend on which side of
        // the edge the line falls.
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                if (shows(x + dx, y + dy, color)) {
                    return true;
                }
            }
        }
        return false;
    };
    const engine::Color solid = engine::DebugViewSystem::kColliderColor;
    const engine::Color trigger = engine::DebugViewSystem::kTriggerColor;
    const engine::Color black{0.0f, 0.0f, 0.0f, 1.0f};
    // The box spans x 20..80 and y 70..130; the circle is centred on (150, 100), radius 30.
    EXPECT_TRUE(edgeShows(20, 100, solid));     // the box's left edge
    EXPECT_TRUE(edgeShows(50, 70, solid));      // its top edge
    // Uses the exact pixel and not the search, as the centre lies 30 pixels from every edge.
    EXPECT_TRUE(shows(50, 100, black));         // inside
    EXPECT_TRUE(edgeShows(180, 100, trigger));  // the trigger's right edge
    EXPECT_FALSE(edgeShows(180, 100, solid)) << "the trigger has its own colour";
    EXPECT_TRUE(shows(150, 100, black));
}

}  // namespace
