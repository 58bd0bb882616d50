#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "support/EngineFixture.h"

namespace {

using namespace std::chrono_literals;

// Notes, frame by frame, whether the frame is drawn.
class DrawWatcher : public engine::Component {
public:
    void Update() override {
        frames.push_back(engine::Time::FrameCount());
        drawn.push_back(engine::Engine::Current().GetSystem<engine::RenderSystem>().IsDrawing());
    }
    std::vector<std::uint64_t> frames;
    std::vector<bool> drawn;
};

// The window under SDL's dummy video driver, holding the start-up until frame `kSteadyFrame`.
class WindowStartupTest : public testing_support::EngineTest {
protected:
    static constexpr std::uint64_t kSteadyFrame = 4;

    std::vector<std::uint64_t> steadyDrawnIn;  // the frames steadyDrawn ran in

    bool OpenHeld(std::chrono::milliseconds firstPictureAfter) {
        engine::WindowOptions options;
        options.vsync = true;
        options.renderer = "software";
        engine::WindowSystem& window = GetEngine().GetSystem<engine::WindowSystem>();
        if (!window.Open(options)) {
            return false;
        }
        window.HoldStartup(
            firstPictureAfter, [] { return engine::Time::FrameCount() >= kSteadyFrame; },
            [this] { steadyDrawnIn.push_back(engine::Time::FrameCount()); });
        return true;
    }
};

TEST_F(WindowStartupTest, AQuickStartupDrawsNothingBeforeItsSteadyFrame) {
    if (!OpenHeld(1h)) {
        GTEST_SKIP() << "no video driver";
    }
    auto& watcher = engine::GameObject::Create("Watcher").AddComponent<DrawWatcher>();
    engine::WindowSystem& window = GetEngine().GetSystem<engine::WindowSystem>();
    std::vector<bool> held;  // after each frame, by its number
    for (int i = 0; i < 7; ++i) {
        Frame();
        held.resize(engine::Time::FrameCount() + 1);
        held[engine::Time::FrameCount()] = window.IsStartupHeld();
    }
    ASSERT_FALSE(watcher.frames.empty());
    ASSERT_LT(watcher.frames.front(), kSteadyFrame);
    for (std::size_t i = 0; i < watcher.frames.size(); ++i) {
        EXPECT_EQ(watcher.drawn[i], watcher.frames[i] >= kSteadyFrame)
            << "frame " << watcher.frames[i];
    }
    EXPECT_TRUE(held[kSteadyFrame - 1]);
    EXPECT_FALSE(held[kSteadyFrame]) << "the start-up ends with its steady frame";
    EXPECT_EQ(steadyDrawnIn, std::vector<std::uint64_t>{kSteadyFrame}) << "once, as it is drawn";
}

TEST_F(WindowStartupTest, ASlowStartupDrawsEveryFrameOnceItsFirstPictureIsDue) {
    if (!OpenHeld(0ms)) {
        GTEST_SKIP() << "no video driver";
    }
    auto& watcher = engine::GameObject::Create("Watcher").AddComponent<DrawWatcher>();
    Frames(6);
    ASSERT_FALSE(watcher.drawn.empty());
    for (const bool drawn : watcher.drawn) {
        EXPECT_TRUE(drawn);
    }
    EXPECT_FALSE(GetEngine().GetSystem<engine::WindowSystem>().IsStartupHeld());
}

// The X input method's compose table is set aside only while the video starts: programs the
// game starts later (a browser for a link) see the environment as it was, and a table of the
// player's own is left alone.
TEST_F(WindowStartupTest, OpeningTheWindowLeavesTheComposeTableSettingAsItWas) {
    for (const char* before : {"", "/home/player/.XCompose"}) {
        SCOPED_TRACE(*before != 0 ? before : "unset");
        if (*before != 0) {
            setenv("XCOMPOSEFILE", before, 1);
        } else {
            unsetenv("XCOMPOSEFILE");
        }
        engine::WindowSystem window;
        engine::WindowOptions options;
        options.renderer = "software";
        const bool opened = window.Open(options);
        const char* set = std::getenv("XCOMPOSEFILE");
        const std::string after = set != nullptr ? set : "";
        unsetenv("XCOMPOSEFILE");
        if (!opened) {
            GTEST_SKIP() << "no video driver";
        }
        EXPECT_EQ(after, before);
    }
}

}  // namespace
