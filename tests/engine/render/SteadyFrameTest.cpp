// A steady frame allocates nothing: the cameras, the sprites they cull and the canvases with
// their layouts run on reused buffers (counted by the shared AllocationCounter; skipped where
// the build has no allocation hooks).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragSurface.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::AllocationCounter;

class SteadyFrameTest : public testing_support::EngineTest {
protected:
    // Runs whole frames inside the counter, so whatever updating, layout and drawing allocate in
    // them is included. Scene building and warm-up must happen before the call, or their
    // allocations would be counted too.
    long AllocationsIn(int frames) {
        return AllocationCounter::Count([&] { Frames(frames); });
    }
};

// A camera with sprites, and a canvas with a row laid out by a group and fitters.
void BuildScene() {
    engine::GameObject& cam = engine::GameObject::Create("MainCamera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    auto texture = std::make_shared<engine::Texture>(8, 8, "square");
    // One sprite is shared by the three renderers below; at 8 pixels and 100 pixels per unit each
    // is 0.08 units wide, so at x = 0, 1 and 2 they do not overlap.
    auto sprite = std::make_shared<engine::Sprite>(texture, engine::PixelRect{0, 0, 8, 8},
                                                   engine::Vector2{0.5f, 0.5f}, 100.0f, "square");
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& o = engine::GameObject::Create("sprite");
        o.GetTransform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        o.AddComponent<engine::SpriteRenderer>().SetSprite(sprite);
    }
    engine::GameObject& canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    engine::GameObject& row =
        engine::GameObject::Create<engine::RectTransform>("row", &canvas.GetTransform());
    row.AddComponent<engine::HorizontalLayoutGroup>().SetSpacing(4.0f);
    // The row takes its width from its children, and the label below takes its own from its text,
    // so the row's result depends on a nested fitter as well as on the layout group.
    row.AddComponent<engine::ContentSizeFitter>().SetHorizontalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    engine::GameObject& icon =
        engine::GameObject::Create<engine::RectTransform>("icon", &row.GetTransform());
    icon.AddComponent<engine::Image>();
    engine::GameObject& label =
        engine::GameObject::Create<engine::RectTransform>("label", &row.GetTransform());
    // The colour tag makes the text more than a plain run of characters, so marked-up text is part
    // of the measured frames.
    label.AddComponent<engine::Text>().SetText("<color=red>12</color> coins");
    label.AddComponent<engine::ContentSizeFitter>().SetHorizontalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
}

TEST_F(SteadyFrameTest, CamerasSpritesAndCanvasLayoutsAllocateNothing) {
    if (!AllocationCounter::Available()) {
        GTEST_SKIP() << "no allocation hooks in this build";
    }
    engine::Screen::SetSize(540, 960);
    BuildScene();
    // Warm-up: the first frames may allocate while reused buffers grow to the size the scene
    // needs. Only the ten frames after them have to be free of allocations.
    Frames(5);
    EXPECT_EQ(AllocationsIn(10), 0);
}

TEST_F(SteadyFrameTest, DrawingOffscreenAllocatesNothing) {
    if (!AllocationCounter::Available()) {
        GTEST_SKIP() << "no allocation hooks in this build";
    }
    // Created before the scene and kept as a local, so it exists during both the warm-up and the
    // counted frames.
    const engine::OffscreenTarget target(540, 960);
    ASSERT_TRUE(target.IsValid());
    BuildScene();
    Frames(5);
    EXPECT_EQ(AllocationsIn(10), 0);
    // The screen size is set through static calls rather than on an object of this test, so it is
    // put back to the default before leaving.
    engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
}

TEST_F(SteadyFrameTest, ADragInProgressAllocatesNothing) {
    if (!AllocationCounter::Available()) {
        GTEST_SKIP() << "no allocation hooks in this build";
    }
    engine::Screen::SetSize(540, 960);
    BuildScene();
    // BuildScene returns nothing, so the canvas is looked up by type to parent the surface.
    engine::GameObject& surface = engine::GameObject::Create<engine::RectTransform>(
        "surface", &engine::FindObjectOfType<engine::Canvas>()->GetTransform());
    // The same size as the screen, giving the drag room for its whole path from y = 500 down to y
    // = 391.
    static_cast<engine::RectTransform&>(surface.GetTransform()).SetSizeDelta({540.0f, 960.0f});
    surface.AddComponent<engine::Image>();
    auto& drag = surface.AddComponent<engine::DragSurface>();
    engine::Vector2 last;
    engine::Vector2 first;
    int moves = 0;
    // The listener captures locals by reference, so it must not be called after this test body
    // returns. Its captures are plain values, so recording a move allocates nothing itself.
    drag.OnDragEvent().AddListener([&last, &first, &moves](const engine::PointerEventData& d) {
        first = moves++ == 0 ? d.position : first;
        last = d.position;
    });
    Frames(2);
    engine::Input::QueuePointerEvent(engine::PointerEventType::Down, {100.0f, 500.0f});
    Frame();
    // These moves at y = 480, 479 and 478 get the drag going before counting, so that the cost of
    // starting it stays out of the measurement.
    for (int i = 0; i < 3; ++i) {
        engine::Input::QueuePointerEvent(engine::PointerEventType::Move,
                                         {100.0f, 480.0f - static_cast<float>(i)});
        Frame();
    }
    // Queuing the event is counted along with the frame that handles it. Every move has a new
    // position, y = 400 down to 391, so no step repeats the one before.
    const long allocations = AllocationCounter::Count([&] {
        for (int i = 0; i < 10; ++i) {
            engine::Input::QueuePointerEvent(engine::PointerEventType::Move,
                                             {100.0f, 400.0f - static_cast<float>(i)});
            Frame();
        }
    });
    EXPECT_EQ(allocations, 0);
    // Guards against a hollow pass: with no drag running, zero allocations would prove nothing.
    // Ten moves are queued while counting, so a total above ten also needs one from the warm-up.
    EXPECT_GT(moves, 10);
}

}  // namespace
