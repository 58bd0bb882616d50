/*
 * Turns the engine's frame timing record into a legend and a stacked bar chart. Enabling and
 * disabling switch the view system's timing flag. Update refreshes the legend and the chart's
 * scale at intervals, while Draw reads the record afresh and uses the scale last computed. Times
 * in the record are microseconds; the scale is in milliseconds.
 */
#include "game/debug/FrameTimingGraph.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugViewSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

constexpr std::size_t kPhases = engine::kFramePhaseCount;

engine::DebugViewSystem& Views() {
    return engine::Engine::Current().GetSystem<engine::DebugViewSystem>();
}

// The smallest of 1, 2, 5, 10, 20, 50, ... milliseconds that is at least `ms`.
float RoundScale(float ms) {
    // The factors run 2, 2.5, 2 and repeat, so 7 ms goes 1, 2, 5, 10 and stops at 10. The step
    // limit ends the loop even for an infinite input.
    float scale = 1.0f;
    for (int step = 0; scale < ms && step < 30; ++step) {
        scale *= step % 3 == 1 ? 2.5f : 2.0f;
    }
    return scale;
}

// Takes microseconds despite the name, which is the unit of the result: 16667 becomes "16.67".
std::string Milliseconds(float microseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(microseconds) / 1000.0);
    return text;
}

}  // namespace

void FrameTimingGraph::OnEnable() {
    Views().SetTimingShown(true);
    _previewTime = 0.0f;  // a fresh legend at once
}

void FrameTimingGraph::OnDisable() {
    // Engine::Current() is used only if an engine still exists, since disabling can also happen
    // while it is being torn down.
    if (engine::Engine::Exists()) {
        Views().SetTimingShown(false);
    }
}

void FrameTimingGraph::Update() {
    const engine::FrameTimingRecord* record = engine::Engine::Current().GetFrameTiming();
    if (record == nullptr || record->Count() == 0) {
        return;
    }
    const auto now = static_cast<float>(engine::Time::RealtimeSinceStartup());
    // A _previewTime of zero means "refresh now", which is how OnEnable skips the wait.
    if (_previewTime > 0.0f && now - _previewTime < _intervalTime) {
        return;
    }
    // The tiny floor keeps a refresh at time 0 from being stored as the "refresh now" value.
    _previewTime = std::max(now, 1e-6f);
    RefreshLegend(*record);
}

void FrameTimingGraph::RefreshLegend(const engine::FrameTimingRecord& record) {
    std::array<float, kPhases> sums{};
    float total = 0.0f;
    float longest = 0.0f;
    for (std::size_t age = 0; age < record.Count(); ++age) {
        const engine::FrameTimingRecord::Frame& frame = record.Recent(age);
        for (std::size_t p = 0; p < kPhases; ++p) {
            sums[p] += frame.microseconds[p];
        }
        const float frameTotal = frame.Total();
        total += frameTotal;
        longest = std::max(longest, frameTotal);
    }
    // Not zero, because Update returns early on an empty record; the means below divide by it.
    const auto count = static_cast<float>(record.Count());
    for (std::size_t p = 0; p < kPhases; ++p) {
        if (engine::Text* label = _phaseTexts[p].Get()) {
            label->SetText(std::string(engine::FramePhaseName(static_cast<engine::FramePhase>(p))) +
                           " " + Milliseconds(sums[p] / count));
        }
    }
    // The scale follows the longest frame in the record, so a single slow frame shrinks the other
    // bars until it drops out.
    _scaleMilliseconds = RoundScale(longest / 1000.0f);
    if (engine::Text* label = _totalText.Get()) {
        char chart[16];
        std::snprintf(chart, sizeof chart, "%g", static_cast<double>(_scaleMilliseconds));
        label->SetText("frame " + Milliseconds(total / count) + ", longest " +
                       Milliseconds(longest) + ", chart " + chart);
    }
}

void FrameTimingGraph::Draw(engine::RenderBackend& backend) {
    const engine::FrameTimingRecord* record = engine::Engine::Current().GetFrameTiming();
    const engine::RectTransform* rect = GetRectTransform();
    if (record == nullptr || rect == nullptr) {
        return;
    }
    const engine::Rect area = rect->GetWorldRect();
    const float barWidth = area.width / static_cast<float>(engine::FrameTimingRecord::kFrames);
    // A 200-pixel chart at a 20 ms scale gives 0.01 pixels per microsecond, so a 5 ms phase is 50
    // pixels high.
    const float pixelsPerMicrosecond = area.height / (_scaleMilliseconds * 1000.0f);
    const float top = area.y + area.height;
    const float alpha = GetColor().a;
    for (std::size_t age = 0; age < record->Count(); ++age) {
        const engine::FrameTimingRecord::Frame& frame = record->Recent(age);
        // Age 0 ends at the right edge and higher ages move left by one bar width.
        const float x = area.x + area.width - static_cast<float>(age + 1) * barWidth;
        float y = area.y;
        for (std::size_t p = 0; p < kPhases && y < top; ++p) {
            // Clipped to the space left, because a frame recorded since the last refresh may
            // exceed the scale.
            const float height = std::min(frame.microseconds[p] * pixelsPerMicrosecond, top - y);
            // Slices under a quarter pixel are skipped without moving y, so the next phase closes
            // the gap.
            if (height < 0.25f) {
                continue;
            }
            engine::Color color = PhaseColors[p];
            color.a *= alpha;
            backend.DrawQuad(
                nullptr,
                engine::MakeQuad({x, y, std::max(1.0f, barWidth - 1.0f), height}, 0, 0, 1, 1),
                color);
            y += height;
        }
    }
    // The budget is about 16.67 ms, so the line appears from a scale of 20 up; at 10 or less it
    // would lie above the chart.
    if (_scaleMilliseconds >= BudgetMilliseconds) {
        const float y = area.y + BudgetMilliseconds * 1000.0f * pixelsPerMicrosecond;
        backend.DrawQuad(nullptr, engine::MakeQuad({area.x, y, area.width, 1.0f}, 0, 0, 1, 1),
                         {1.0f, 1.0f, 1.0f, 0.8f * alpha});
    }
}

}  // namespace game
