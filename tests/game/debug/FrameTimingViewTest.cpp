#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/debug/DebugViewSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/debug/DebugFunctionColliderOutline.h"
#include "game/debug/FrameTimingGraph.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

// Spends about 3 ms of every Update, so that the update phase stands out in the chart.
class SlowUpdate : public engine::Component {
public:
    void Update() override {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
        while (std::chrono::steady_clock::now() < until) {
        }
    }
};

class FrameTimingViewTest : public testing_support::EngineTest {
protected:
    engine::DebugViewSystem& Views() { return GetEngine().GetSystem<engine::DebugViewSystem>(); }
};

// The chart draws the recorded frames, stacked by phase in the phases' colours, inside its own
// rectangle and nowhere else; the legend gives each phase's mean, and the scale fits the frames.
TEST_F(FrameTimingViewTest, TheChartShowsThePhasesOfTheLastFramesInsideItsRectangle) {
    engine::OffscreenTarget target(200, 200);
    ASSERT_TRUE(target.IsValid());
    GameObject& cameraObject = GameObject::Create("MainCamera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::Camera>().SetBackgroundColor({0, 0, 0, 1});
    GameObject& canvas = GameObject::Create<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& chart = GameObject::Create<engine::RectTransform>("Chart", &canvas.GetTransform());
    auto& rect = static_cast<engine::RectTransform&>(chart.GetTransform());
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({40, 40});
    rect.SetSizeDelta({120, 60});  // one pixel a recorded frame
    auto& graph = chart.AddComponent<game::FrameTimingGraph>();
    graph.SetColor(engine::Color::White());
    auto& updateLabel = GameObject::Create<engine::RectTransform>("Update", &canvas.GetTransform())
                            .AddComponent<engine::Text>();
    graph._phaseTexts[static_cast<std::size_t>(engine::FramePhase::Update)] = updateLabel;
    auto& total = GameObject::Create<engine::RectTransform>("Total", &canvas.GetTransform())
                      .AddComponent<engine::Text>();
    total.GetGameObject().SetActive(false);  // read, not drawn
    updateLabel.GetGameObject().SetActive(false);
    graph._totalText = total;
    GameObject::Create("Slow").AddComponent<SlowUpdate>();

    ASSERT_NE(GetEngine().GetFrameTiming(), nullptr) << "shown, the chart keeps the record";
    Frames(40);  // past one legend interval of real time
    auto picture = target.Capture();
    ASSERT_TRUE(picture);
    const engine::Color updateColor =
        game::FrameTimingGraph::PhaseColors[static_cast<std::size_t>(engine::FramePhase::Update)];
    // Whether a pixel (0xRRGGBB) shows `color`, give or take rounding.
    auto shows = [](std::uint32_t rgb, engine::Color color) {
        const float channels[3] = {color.r, color.g, color.b};
        for (int c = 0; c < 3; ++c) {
            const auto value = static_cast<float>((rgb >> (16 - 8 * c)) & 0xffu);
            if (std::abs(value - channels[c] * 255.0f) > 2.0f) {
                return false;
            }
        }
        return true;
    };
    int updatePixels = 0;
    int strayPixels = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const std::uint32_t rgb = picture->PixelAt(x, y) >> 8;
            // The chart spans x 40..160 and, from the top-left, y 100..160.
            const bool inside = x >= 40 && x < 160 && y >= 100 && y < 160;
            if (!inside && rgb != 0) {
                ++strayPixels;
            }
            if (inside && shows(rgb, updateColor)) {
                ++updatePixels;
            }
        }
    }
    EXPECT_EQ(strayPixels, 0);
    // Each frame's update bar is at least 2.5 ms of the chart's 60 pixels of scale; a frame slowed
    // by the machine raises the scale and shortens the bars, so the bound follows the scale.
    const float barPixels = 60.0f * 2.5f / graph.ScaleMilliseconds();
    EXPECT_GT(updatePixels, static_cast<int>(30.0f * std::floor(barPixels)))
        << "40 frames of about 3 ms at a scale of " << graph.ScaleMilliseconds() << " ms";
    EXPECT_GT(updatePixels, 0);

    const std::string shown = updateLabel.GetText();
    ASSERT_EQ(shown.rfind("update ", 0), 0u) << shown;
    EXPECT_GE(std::stof(shown.substr(7)), 2.5f);
    EXPECT_GE(graph.ScaleMilliseconds(), 3.0f);
    EXPECT_EQ(total.GetText().rfind("frame ", 0), 0u) << total.GetText();

    chart.SetActive(false);
    EXPECT_EQ(GetEngine().GetFrameTiming(), nullptr) << "hidden, nothing keeps the record";
}

// The outline switch turns the engine's collider outlines on and off, and its label follows F3
// while the panel is open.
TEST_F(FrameTimingViewTest, TheOutlineSwitchTogglesTheViewsAndFollowsF3) {
    engine::Text* label = nullptr;
    game::DebugFunctionColliderOutline* function = nullptr;
    {
        engine::LifecycleBatch batch;  // the scene set-up: the label is set before OnEnable
        GameObject& row = GameObject::Create<engine::RectTransform>("ColliderOutline");
        label = &GameObject::Create<engine::RectTransform>("Value", &row.GetTransform())
                     .AddComponent<engine::Text>();
        function = &row.AddComponent<game::DebugFunctionColliderOutline>();
        function->_valueText = *label;
    }
    EXPECT_EQ(label->GetText(), "OFF");
    function->OnClick();
    EXPECT_TRUE(Views().IsEnabled());
    EXPECT_EQ(label->GetText(), "ON");
    EXPECT_EQ(label->GetColor(), (engine::Color{0, 1, 0, 1}));
    engine::Input::QueueKeyEvent(engine::Key::F3, true);
    Frame();
    EXPECT_FALSE(Views().IsEnabled());
    EXPECT_EQ(label->GetText(), "OFF");
    EXPECT_EQ(label->GetColor(), (engine::Color{1, 0, 0, 1}));
    function->OnClick();
    EXPECT_TRUE(Views().IsEnabled());
    EXPECT_EQ(label->GetText(), "ON");
}

}  // namespace
