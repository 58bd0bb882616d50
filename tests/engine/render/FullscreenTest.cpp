#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "support/EngineFixture.h"
#include "support/XvfbServer.h"

namespace {

// Full screen on an X server with no window manager: nobody answers the full-screen request, so
// the window itself must take the whole screen and the picture must be fitted to it again.
// The server outlives the engine (and its window): the bases go in reverse order.
struct BareXServer {
    testing_support::XvfbServer x{1280, 1024};
};
class FullscreenTest : public BareXServer, public testing_support::EngineTest {};

TEST_F(FullscreenTest, FillsABareXServerAndLetterboxesThePicture) {
    if (!x.IsRunning()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    engine::Engine& engine = GetEngine();
    engine::Application::SetRunInBackground(true);
    engine::WindowOptions options;
    options.vsync = false;
    options.renderer = "software";
    auto& window = engine.GetSystem<engine::WindowSystem>();
    ASSERT_TRUE(window.Open(options));
    engine::GameObject::Create("MainCamera")
        .AddComponent<engine::Camera>()
        .SetBackgroundColor({1.0f, 0.0f, 0.0f, 1.0f});
    engine.RunFrame();

    window.ToggleFullscreen();
    SDL_Window* sdlWindow = SDL_GetWindowFromID(1);
    int w = 0;
    int h = 0;
    for (int i = 0; i < 50 && (w != 1280 || h != 1024 || engine::Screen::Height() != 1024); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        engine.RunFrame();
        SDL_GetRendererOutputSize(SDL_GetRenderer(sdlWindow), &w, &h);
    }
    int wx = -1;
    int wy = -1;
    SDL_GetWindowPosition(sdlWindow, &wx, &wy);
    EXPECT_EQ(wx, 0);
    EXPECT_EQ(wy, 0);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 1024);
    // 540 x 960 scaled by 1024 / 960: 576 x 1024, with bars of 352 pixels left and right.
    EXPECT_EQ(engine::Screen::Width(), 576);
    EXPECT_EQ(engine::Screen::Height(), 1024);
    SDL_Renderer* renderer = SDL_GetRenderer(sdlWindow);
    EXPECT_EQ(x.RedAt(100, 512), 0) << "a bar left of the picture";
    EXPECT_EQ(x.RedAt(1180, 512), 0) << "a bar right of the picture";
    EXPECT_EQ(x.RedAt(640, 512), 255) << "the picture in the middle";
    EXPECT_EQ(x.RedAt(353, 1), 255) << "the picture reaches the top-left of its place";
    EXPECT_EQ(x.RedAt(926, 1022), 255) << "and the bottom-right";

    // And back: the window's own size again, the picture filling it.
    window.ToggleFullscreen();
    for (int i = 0; i < 50 && w == 1280; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        engine.RunFrame();
        SDL_GetRendererOutputSize(renderer, &w, &h);
    }
    EXPECT_LT(w, 1280);
    engine::Application::SetRunInBackground(false);
}

}  // namespace
