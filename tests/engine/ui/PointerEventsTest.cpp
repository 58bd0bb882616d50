#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragSurface.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector2;
using Phase = engine::PointerEventType;
using ui_test::Rect;

class PointerEventsTest : public testing_support::EngineTest {
protected:
    PointerEventsTest() {
        engine::Screen::SetSize(540, 960);
        canvas = &ui_test::MakeCanvas("Scene", 0);
    }
    engine::UiSystem& Ui() { return GetEngine().GetSystem<engine::UiSystem>(); }
    // `at` in screen pixels from the bottom-left, as Input and the UI both count them.
    void Pointer(Phase phase, Vector2 at) {
        engine::Input::QueuePointerEvent(phase, at);
        Frame();
    }
    void Tap(Vector2 at) {
        Pointer(Phase::Down, at);
        Pointer(Phase::Up, at);
    }
    engine::Button& MakeButton(engine::GameObject& parent, const char* name, Vector2 center,
                               int& clicks) {
        engine::GameObject& o = ui_test::MakeBox(name, parent, center, {100.0f, 50.0f});
        o.AddComponent<engine::Image>();
        auto& button = o.AddComponent<engine::Button>();
        button.OnClick().AddListener([&clicks] { ++clicks; });
        return button;
    }
    // A 200 x 300 scroll view with 1,000 px of content anchored at its top.
    struct ScrollView {
        engine::GameObject& view;
        engine::GameObject& content;
        engine::ScrollRect& scroll;
    };
    ScrollView MakeScrollView(bool masked) {
        engine::GameObject& view = ui_test::MakeBox("view", *canvas, {}, {200.0f, 300.0f});
        view.AddComponent<engine::Image>();
        if (masked) {
            view.AddComponent<engine::RectMask2D>();
        }
        engine::GameObject& content = ui_test::MakeBox("content", view, {}, {200.0f, 1000.0f});
        Rect(content).SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        Rect(content).SetPivot({0.0f, 1.0f});
        Rect(content).SetAnchoredPosition({0.0f, 0.0f});
        auto& scroll = view.AddComponent<engine::ScrollRect>();
        scroll.SetContent(&Rect(content));
        Frame();
        return {view, content, scroll};
    }
    engine::GameObject* canvas;
};

TEST_F(PointerEventsTest, ClickGoesToTheButtonUnderThePointer) {
    int clicks = 0;
    engine::Button& button = MakeButton(*canvas, "button", {0.0f, 0.0f}, clicks);
    Frame();
    Tap({270.0f, 480.0f});
    EXPECT_EQ(clicks, 1);
    Tap({270.0f + 60.0f, 480.0f});  // beside it
    EXPECT_EQ(clicks, 1);
    // Released elsewhere: no click.
    Pointer(Phase::Down, {270.0f, 480.0f});
    Pointer(Phase::Up, {10.0f, 10.0f});
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    Tap({270.0f, 480.0f});
    EXPECT_EQ(clicks, 1);
    // The click stream hears clicks while subscribed.
    button.SetInteractable(true);
    int streamed = 0;
    {
        engine::ClickSubscription subscription =
            engine::SubscribeClicks(button, [&] { ++streamed; });
        Tap({270.0f, 480.0f});
    }
    Tap({270.0f, 480.0f});
    EXPECT_EQ(streamed, 1);
    EXPECT_EQ(clicks, 3);
}

TEST_F(PointerEventsTest, DialogAndFilterAboveTheSceneTakeTheClicks) {
    int sceneClicks = 0;
    int dialogClicks = 0;
    MakeButton(*canvas, "sceneButton", {0.0f, 0.0f}, sceneClicks);
    MakeButton(*canvas, "sceneButton2", {0.0f, 300.0f}, sceneClicks);
    // A dialog canvas drawn later: a full-screen filter and a button at the same place.
    engine::GameObject& dialogCanvas = ui_test::MakeCanvas("Dialog", 10);
    engine::GameObject& filter = ui_test::MakeBox("filter", dialogCanvas, {}, {0.0f, 0.0f});
    Rect(filter).SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    filter.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.5f});
    MakeButton(dialogCanvas, "dialogButton", {0.0f, 0.0f}, dialogClicks);
    Frame();
    Tap({270.0f, 480.0f});
    EXPECT_EQ(dialogClicks, 1);
    EXPECT_EQ(sceneClicks, 0);
    Tap({270.0f, 780.0f});  // only the filter is above the second scene button
    EXPECT_EQ(sceneClicks, 0);

    // The same with siblings on one canvas: the later sibling is on top.
    dialogCanvas.SetActive(false);
    Frame();
    Tap({270.0f, 780.0f});
    EXPECT_EQ(sceneClicks, 1);
    engine::GameObject& cover =
        ui_test::MakeBox("cover", *canvas, {0.0f, 300.0f}, {200.0f, 200.0f});
    cover.AddComponent<engine::Image>();
    Frame();
    Tap({270.0f, 780.0f});
    EXPECT_EQ(sceneClicks, 1);
    // A graphic that is not a raycast target lets the pointer through.
    cover.GetComponent<engine::Image>()->SetRaycastTarget(false);
    Tap({270.0f, 780.0f});
    EXPECT_EQ(sceneClicks, 2);
}

TEST_F(PointerEventsTest, DragSurfaceReportsBeginMovesAndEndAfterTheThreshold) {
    engine::GameObject& surface = ui_test::MakeBox("surface", *canvas, {}, {0.0f, 0.0f});
    Rect(surface).SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    surface.AddComponent<engine::Image>().SetColor({0, 0, 0, 0});
    auto& drag = surface.AddComponent<engine::DragSurface>();
    std::vector<std::string> events;
    drag.OnBeginDragEvent().AddListener([&](const engine::PointerEventData& d) {
        events.push_back("begin " + std::to_string(static_cast<int>(d.position.y)));
    });
    drag.OnDragEvent().AddListener([&](const engine::PointerEventData& d) {
        events.push_back("drag " + std::to_string(static_cast<int>(d.position.y)));
    });
    drag.OnEndDragEvent().AddListener([&](const engine::PointerEventData& d) {
        events.push_back("end " + std::to_string(static_cast<int>(d.position.y)));
    });
    Frame();
    Pointer(Phase::Down, {100.0f, 500.0f});
    Pointer(Phase::Move, {100.0f, 496.0f});  // 4 px: below the threshold
    EXPECT_TRUE(events.empty());
    Pointer(Phase::Move, {100.0f, 495.0f});  // 5 px
    Pointer(Phase::Move, {100.0f, 300.0f});
    Pointer(Phase::Up, {100.0f, 290.0f});
    EXPECT_EQ(events, (std::vector<std::string>{"begin 495", "drag 495", "drag 300", "end 290"}));
    // A press without movement is no drag.
    events.clear();
    Tap({100.0f, 500.0f});
    EXPECT_TRUE(events.empty());
}

// A button with a pressed sprite shows it from the press to the release, whether the release
// clicks or not; a press that turns into a drag (a scroll over a list entry) lets it go at once,
// and the scroll view under the button still hears the press.
TEST_F(PointerEventsTest, PressedSpriteShowsWhileTheButtonIsHeld) {
    auto picture = std::make_shared<engine::Texture>(4, 4);
    auto normal = std::make_shared<engine::Sprite>(picture, engine::PixelRect{0, 0, 2, 4});
    auto pressed = std::make_shared<engine::Sprite>(picture, engine::PixelRect{2, 0, 2, 4});
    auto [view, content, scroll] = MakeScrollView(false);
    int clicks = 0;
    engine::Button& button = MakeButton(content, "entry", {100.0f, -100.0f}, clicks);
    auto* image = button.GetGameObject().GetComponent<engine::Image>();
    image->SetSprite(normal);
    button.SetPressedSprite(*image, pressed);
    // The label on the plate goes down with it while held.
    engine::GameObject& face = ui_test::MakeBox("face", button.GetGameObject(), {0, 2}, {});
    button.SetPressedFace(Rect(face), {0.0f, -3.5f});
    const auto shows = [&](const std::shared_ptr<engine::Sprite>& sprite) {
        EXPECT_EQ(image->GetSprite(), sprite);
        EXPECT_FLOAT_EQ(Rect(face).GetAnchoredPosition().y, sprite == pressed ? -1.5f : 2.0f);
    };
    Frame();
    const Vector2 at = Rect(button.GetGameObject()).GetWorldRect().Center();

    Pointer(Phase::Down, at);
    shows(pressed);
    Pointer(Phase::Up, at);
    shows(normal);
    EXPECT_EQ(clicks, 1);

    Pointer(Phase::Down, at);
    Pointer(Phase::Up, {5.0f, 5.0f});  // released elsewhere: no click, the look still returns
    shows(normal);

    Pointer(Phase::Down, at);
    Pointer(Phase::Move, {at.x, at.y + 80.0f});
    shows(normal);
    EXPECT_GT(Rect(content).GetAnchoredPosition().y, 0.0f);
    Pointer(Phase::Up, {at.x, at.y + 80.0f});
    EXPECT_EQ(clicks, 1);

    // Not interactable: no pressed look either.
    button.SetInteractable(false);
    Pointer(Phase::Down, at);
    shows(normal);
    Pointer(Phase::Up, at);

    // Switched off while held: the face comes back up once, not twice.
    button.SetInteractable(true);
    Frames(600);  // the list has come to rest after the drag
    const Vector2 still = Rect(button.GetGameObject()).GetWorldRect().Center();
    Pointer(Phase::Down, still);
    shows(pressed);
    button.GetGameObject().SetActive(false);
    button.GetGameObject().SetActive(true);
    shows(normal);
    Pointer(Phase::Up, still);
    shows(normal);
}

TEST_F(PointerEventsTest, ScrollViewDragsItsContentAndSpringsBackAtTheEnds) {
    auto [view, content, scroll] = MakeScrollView(true);
    // Drag up by 200: the content follows.
    Pointer(Phase::Down, {270.0f, 400.0f});
    Pointer(Phase::Move, {270.0f, 500.0f});
    Pointer(Phase::Move, {270.0f, 600.0f});
    EXPECT_NEAR(Rect(content).GetAnchoredPosition().y, 200.0f, 1e-3f);
    Pointer(Phase::Up, {270.0f, 600.0f});
    // Released while moving: inertia carries it further, then it slows down.
    const float released = Rect(content).GetAnchoredPosition().y;
    Frames(5);
    EXPECT_GT(Rect(content).GetAnchoredPosition().y, released);
    Frames(600);
    EXPECT_NEAR(scroll.GetVelocity().y, 0.0f, 1e-3f);
    // Pulled down past the top: moves less than the pointer, then springs back to 0.
    const float before = Rect(content).GetAnchoredPosition().y;
    Pointer(Phase::Down, {270.0f, 400.0f});
    Pointer(Phase::Move, {270.0f, 400.0f - before - 10.0f});
    Pointer(Phase::Move, {270.0f, 400.0f - before - 200.0f});
    const float stretched = Rect(content).GetAnchoredPosition().y;
    EXPECT_LT(stretched, 0.0f);
    EXPECT_GT(stretched, -200.0f);
    Pointer(Phase::Up, {270.0f, 400.0f - before - 200.0f});
    Frames(120);
    EXPECT_NEAR(Rect(content).GetAnchoredPosition().y, 0.0f, 0.5f);
}

}  // namespace

namespace {

TEST_F(PointerEventsTest, SliderFollowsThePointerAndTellsItsListeners) {
    engine::GameObject& o = ui_test::MakeBox("slider", *canvas, {0.0f, 0.0f}, {200.0f, 20.0f});
    o.AddComponent<engine::Image>();
    auto& slider = o.AddComponent<engine::Slider>();
    engine::GameObject& fill = ui_test::MakeBox("fill", o, {}, {0.0f, 0.0f});
    slider.SetFillRect(&Rect(fill));
    slider.SetMinValue(0.0f);
    slider.SetMaxValue(4.0f);
    std::vector<float> heard;
    slider.OnValueChanged().AddListener([&](float v) { heard.push_back(v); });
    Frame();
    // Slider spans x 170..370 on screen: a press at 3/4 of it gives 3.
    Pointer(Phase::Down, {320.0f, 480.0f});
    EXPECT_NEAR(slider.GetValue(), 3.0f, 1e-4f);
    EXPECT_NEAR(Rect(fill).GetWidth(), 150.0f, 1e-3f);
    Pointer(Phase::Move, {500.0f, 480.0f});  // dragged past the end: clamped
    Pointer(Phase::Up, {500.0f, 480.0f});
    EXPECT_EQ(slider.GetValue(), 4.0f);
    slider.SetWholeNumbers(true);
    slider.SetValue(1.4f);
    slider.SetValue(1.2f);  // rounds to the same value: no second notice
    slider.SetValueWithoutNotify(2.0f);
    EXPECT_EQ(slider.GetValue(), 2.0f);
    EXPECT_EQ(heard, (std::vector<float>{3.0f, 4.0f, 1.0f}));
}

}  // namespace

namespace {

TEST_F(PointerEventsTest, ADestroyedDialogTakesNoFurtherClicksInItsLastFrame) {
    int sceneClicks = 0;
    int okClicks = 0;
    MakeButton(*canvas, "sceneButton", {0.0f, 0.0f}, sceneClicks);
    engine::GameObject& dialog = ui_test::MakeCanvas("Dialog", 10);
    engine::Button& ok = MakeButton(dialog, "ok", {0.0f, 0.0f}, okClicks);
    ok.OnClick().AddListener([&dialog] { engine::Destroy(dialog); });
    Frame();
    // Two taps reach the UI in one frame; the first closes the dialog.
    const Vector2 at{270.0f, 480.0f};
    for (int i = 0; i < 2; ++i) {
        engine::Input::QueuePointerEvent(Phase::Down, at);
        engine::Input::QueuePointerEvent(Phase::Up, at);
    }
    Frame();
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(sceneClicks, 1);  // the dialog is gone: the second tap reaches the scene
}

TEST_F(PointerEventsTest, ADragSurfaceDestroyedDuringADragHearsNoMore) {
    engine::GameObject& surface = ui_test::MakeBox("surface", *canvas, {}, {540.0f, 960.0f});
    surface.AddComponent<engine::Image>();
    auto& drag = surface.AddComponent<engine::DragSurface>();
    int moves = 0;
    drag.OnDragEvent().AddListener([&](const engine::PointerEventData&) {
        ++moves;
        engine::Destroy(surface);
    });
    Frame();
    Pointer(Phase::Down, {100.0f, 500.0f});
    engine::Input::QueuePointerEvent(Phase::Move, {100.0f, 400.0f});
    engine::Input::QueuePointerEvent(Phase::Move, {100.0f, 300.0f});
    engine::Input::QueuePointerEvent(Phase::Up, {100.0f, 300.0f});
    Frame();
    EXPECT_EQ(moves, 1);
}

TEST_F(PointerEventsTest, AScrollViewWhoseViewportGoesAwayDuringADragIgnoresTheRest) {
    // The scroll view sits on a plain object; its viewport is another rectangle.
    engine::GameObject& holder = engine::GameObject::Create("holder", &canvas->GetTransform());
    engine::GameObject& view = ui_test::MakeBox("view", *canvas, {}, {200.0f, 300.0f});
    engine::GameObject& content = ui_test::MakeBox("content", *canvas, {}, {200.0f, 1000.0f});
    engine::GameObject& touch =
        engine::GameObject::Create<engine::RectTransform>("touch", &holder.GetTransform());
    Rect(touch).SetSizeDelta({540.0f, 960.0f});
    Rect(touch).SetLocalPosition({0.0f, 0.0f, 0.0f});  // over the whole screen
    touch.AddComponent<engine::Image>();
    auto& scroll = holder.AddComponent<engine::ScrollRect>();
    scroll.SetViewport(&Rect(view));
    scroll.SetContent(&Rect(content));
    Frame();
    Pointer(Phase::Down, {270.0f, 400.0f});
    Pointer(Phase::Move, {270.0f, 450.0f});
    ASSERT_TRUE(scroll.IsDragging());
    engine::Destroy(view);
    Frame();
    Pointer(Phase::Move, {270.0f, 500.0f});
    Pointer(Phase::Up, {270.0f, 500.0f});
    Frames(3);
    EXPECT_FALSE(scroll.IsDragging());
}

TEST_F(PointerEventsTest, AScrollViewHiddenDuringADragSpringsBackWhenShownAgain) {
    auto [view, content, scroll] = MakeScrollView(false);
    // Pulled past the top, then the list is hidden before the release.
    Pointer(Phase::Down, {270.0f, 500.0f});
    Pointer(Phase::Move, {270.0f, 400.0f});
    Pointer(Phase::Move, {270.0f, 300.0f});
    ASSERT_LT(Rect(content).GetAnchoredPosition().y, 0.0f);
    view.SetActive(false);
    Pointer(Phase::Up, {270.0f, 300.0f});
    view.SetActive(true);
    Frames(120);
    EXPECT_FALSE(scroll.IsDragging());
    EXPECT_NEAR(Rect(content).GetAnchoredPosition().y, 0.0f, 0.5f);
}

}  // namespace
