/*
 * Follows synthetic mouse and focus events from SDL's queue through the window system to the
 * engine's input, the UI and the camera. Each test opens a software-rendered window, or skips if
 * that fails, then pushes events and runs a frame so that they are handled before it looks at the
 * result. Window positions count y downwards while the engine's pointer positions count it
 * upwards, and the expected values rest on that flip.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

// The window under SDL's dummy video driver (no display needed), fed with synthetic events.
class WindowInputTest : public testing_support::EngineTest {
protected:
    WindowInputTest() {
        engine::Application::SetRunInBackground(true);  // a focus loss must not block the test
    }
    // Both settings are static and outlive the fixture, so they are restored for whichever test
    // runs next in the process.
    ~WindowInputTest() override {
        engine::Application::SetRunInBackground(false);
        engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
    }
    bool OpenWindow() {
        engine::WindowOptions options;
        options.vsync = false;
        options.renderer = "software";
        return GetEngine().GetSystem<engine::WindowSystem>().Open(options);
    }
    // SDL copies the event into its queue, so callers may pass a local. The cast is there only
    // because SDL2 takes a non-const pointer.
    static void Push(const SDL_Event& e) { SDL_PushEvent(const_cast<SDL_Event*>(&e)); }
    // Fills the button member of the event union, so `type` has to be a button press or release,
    // not a motion. The position is in window coordinates with y downwards.
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = SDL_GetWindowID(SDL_GetMouseFocus());
        Push(e);
    }
    static void Focus(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }
};

TEST_F(WindowInputTest, APressCutShortByAFocusLossEndsThereAndTheNextTapIsNew) {
    if (!OpenWindow()) {
        GTEST_SKIP() << "no video driver";
    }
    Frame();
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    Frame();
    ASSERT_TRUE(engine::Input::IsPointerPressed());
    // Another window takes the focus while the button is held; its release goes there.
    Focus(SDL_WINDOWEVENT_FOCUS_LOST);
    // No release was pushed: the focus loss alone has to end the press.
    Frame();
    EXPECT_FALSE(engine::Input::IsPointerPressed());
    Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    Mouse(SDL_MOUSEBUTTONDOWN, 200, 200);
    Frame();
    // Exactly one event, a fresh Down: nothing left over from the interrupted press may arrive
    // with the new tap.
    ASSERT_EQ(engine::Input::GetPointerEvents().size(), 1u);
    EXPECT_EQ(engine::Input::GetPointerEvents()[0].type, engine::PointerEventType::Down);
}

// Records where the UI delivered the last press.
class PressProbe : public engine::Component, public engine::IPointerDownHandler {
public:
    void OnPointerDown(const engine::PointerEventData& data) override { at = data.position; }
    // Starts outside the screen, so a press that never reaches the probe cannot pass for one at a
    // corner.
    engine::Vector2 at{-1.0f, -1.0f};
};

TEST_F(WindowInputTest, APressAtTheTopLeftIsTheSamePointForInputTheUiAndTheCamera) {
    if (!OpenWindow()) {
        GTEST_SKIP() << "no video driver";
    }
    engine::GameObject& cameraObject = engine::GameObject::Create("MainCamera");
    cameraObject.SetTag("MainCamera");
    // Off the origin, so a conversion that ignored the camera's position would fail the checks
    // below.
    cameraObject.GetTransform().SetPosition({1.0f, 2.0f, -10.0f});
    const engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    engine::GameObject& canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    engine::GameObject& cover =
        engine::GameObject::Create<engine::RectTransform>("cover", &canvas.GetTransform());
    auto& rect = static_cast<engine::RectTransform&>(cover.GetTransform());
    // Anchors at opposite corners with no extra size stretch the cover over the whole canvas,
    // corner included.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    cover.AddComponent<engine::Image>();
    const PressProbe& probe = cover.AddComponent<PressProbe>();
    Frame();

    Mouse(SDL_MOUSEBUTTONDOWN, 0, 0);
    Frame();
    // Window y = 0 is the top edge, which is y = Screen::Height() for the engine.
    const engine::Vector2 topLeft{0.0f, static_cast<float>(engine::Screen::Height())};
    EXPECT_EQ(engine::Input::GetPointerPosition(), topLeft);
    EXPECT_EQ(probe.at, topLeft);
    // The camera maps that point to the top-left corner of what it sees.
    engine::Vector2 min;
    engine::Vector2 size;
    camera.GetViewRect(min, size);
    const engine::Vector3 world = camera.ScreenToWorldPoint({topLeft.x, topLeft.y, 0.0f});
    EXPECT_NEAR(world.x, min.x, 1e-4f);
    EXPECT_NEAR(world.y, min.y + size.y, 1e-4f);
    // Converting back must return to the starting point; the tolerances allow for float rounding.
    const engine::Vector3 back = camera.WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, topLeft.x, 1e-3f);
    EXPECT_NEAR(back.y, topLeft.y, 1e-3f);
    Mouse(SDL_MOUSEBUTTONUP, 0, 0);
    Frame();
}

TEST_F(WindowInputTest, ClicksInALetterboxedWindowArePicturePixels) {
    if (!OpenWindow()) {
        GTEST_SKIP() << "no video driver";
    }
    SDL_Window* sdlWindow = SDL_GetWindowFromID(1);  // the first window since video started
    ASSERT_NE(sdlWindow, nullptr);
    // Twice as wide as the picture's shape: bars of 270 pixels left and right.
    SDL_SetWindowSize(sdlWindow, 1080, 960);
    // The resize takes effect in the engine only when a frame has handled it.
    Frame();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(sdlWindow, &w, &h);
    if (w != 1080 || h != 960) {
        GTEST_SKIP() << "the video driver does not resize windows";
    }
    // At full height, 960, the picture is 540 wide, which leaves (1080 - 540) / 2 = 270 on each
    // side.
    EXPECT_EQ(engine::Screen::Width(), 540);
    EXPECT_EQ(engine::Screen::Height(), 960);
    Mouse(SDL_MOUSEBUTTONDOWN, 270 + 100, 50);
    Frame();
    ASSERT_EQ(engine::Input::GetPointerEvents().size(), 1u);
    // The left bar is taken off, 370 - 270 = 100, and y is flipped, 960 - 50 = 910.
    EXPECT_EQ(engine::Input::GetPointerEvents()[0].position, (engine::Vector2{100.0f, 910.0f}));
    Mouse(SDL_MOUSEBUTTONUP, 270 + 100, 50);
    Frame();
}

}  // namespace
