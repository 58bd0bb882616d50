/*
 * Names the frame phases and keeps a ring of timed frames, in which _next is the slot to write
 * and, once the ring is full, the oldest frame.
 */
#include "engine/core/FrameTiming.h"

#include <cassert>
#include <numeric>

namespace engine {

std::string_view FramePhaseName(FramePhase phase) {
    constexpr std::string_view kNames[kFramePhaseCount] = {
        "input",     "start",       "physics", "update",      "routines",
        "animators", "late update", "render",  "end of frame"};
    const auto index = static_cast<std::size_t>(phase);
    return index < kFramePhaseCount ? kNames[index] : std::string_view{};
}

float FrameTimingRecord::Frame::Total() const {
    return std::accumulate(microseconds.begin(), microseconds.end(), 0.0f);
}

const FrameTimingRecord::Frame& FrameTimingRecord::Recent(std::size_t age) const {
    assert(age < _count && "Ask only for recorded frames (age < Count())");
    // Adding kFrames first keeps the unsigned sum from wrapping: with _next 0 and age 0 this gives
    // 119, the slot written last.
    return _frames[(_next + kFrames - 1 - age) % kFrames];
}

void FrameTimingRecord::Add(const Frame& frame) {
    _frames[_next] = frame;
    _next = (_next + 1) % kFrames;
    _count = _count < kFrames ? _count + 1 : kFrames;
}

}  // namespace engine
