#pragma once

#include <array>

#include "engine/core/FrameTiming.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Text;
}

namespace game {

// The engine's frame timing as a bar chart: one bar a frame for the frames the engine recorded
// last (the newest on the right), stacked from the frame's phases in their order, each in its own
// colour, under a line at the 60 frames-per-second budget when that fits the chart. The legend
// beside it shows each phase's mean time and the whole frame's, refreshed once per interval of
// real time, when the chart's height is also rounded up to fit the tallest bar. While the chart is
// enabled the engine keeps its record of frame timing.
class FrameTimingGraph : public engine::Graphic {
public:
    static constexpr std::array<engine::Color, engine::kFramePhaseCount> PhaseColors{{
        {0.55f, 0.75f, 1.0f, 1.0f},   // input
        {0.75f, 0.55f, 1.0f, 1.0f},   // start
        {0.25f, 0.9f, 0.45f, 1.0f},   // physics
        {1.0f, 0.85f, 0.2f, 1.0f},    // update
        {1.0f, 0.55f, 0.2f, 1.0f},    // routines
        {1.0f, 0.4f, 0.7f, 1.0f},     // animators
        {0.6f, 0.95f, 0.95f, 1.0f},   // late update
        {0.95f, 0.3f, 0.3f, 1.0f},    // render
        {0.75f, 0.75f, 0.75f, 1.0f},  // end of frame
    }};
    static constexpr float BudgetMilliseconds = 1000.0f / 60.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(engine::RenderBackend& backend) override;

    // The time the chart's full height stands for, in milliseconds.
    float ScaleMilliseconds() const { return _scaleMilliseconds; }

    // Scene content: one label per phase and one for the whole frame (each may be missing).
    std::array<engine::Ref<engine::Text>, engine::kFramePhaseCount> _phaseTexts;
    engine::Ref<engine::Text> _totalText;
    float _intervalTime = 0.5f;

private:
    void RefreshLegend(const engine::FrameTimingRecord& record);

    float _previewTime = 0.0f;
    float _scaleMilliseconds = 1.0f;
};

}  // namespace game
