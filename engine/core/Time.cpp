/*
 * Keeps the frame's times in one process-wide state that BeginFrame advances once a frame and the
 * getters only read, so the values hold still within a frame. SetInFixedStep switches what
 * DeltaTime returns, and Reset puts everything back to the start values.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    double delta = 0.0;
    double unscaledDelta = 0.0;
    double clockDelta = 0.0;
    float scale = 1.0f;
    std::uint64_t frame = 0;
    bool inFixedStep = false;
};

TimeState& State() {
    static TimeState state;
    return state;
}

std::int64_t SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SteadyFrameClock::SteadyFrameClock() : _last(SteadyNanos()) {}

void SteadyFrameClock::Restart() {
    _last = SteadyNanos();
}

// Moving _last to the same reading that ended this delta leaves no time uncounted between two
// frames.
double SteadyFrameClock::NextFrameDelta() {
    const std::int64_t now = SteadyNanos();
    const double delta = static_cast<double>(now - _last) * 1e-9;
    _last = now;
    return delta;
}

double Time::CurrentTime() {
    return State().time;
}
float Time::DeltaTime() {
    return State().inFixedStep ? FixedDeltaTime() : static_cast<float>(State().delta);
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(State().unscaledDelta);
}
double Time::ClockDeltaTime() {
    return State().clockDelta;
}
double Time::UnscaledTime() {
    return State().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return State().realtime;
}
float Time::TimeScale() {
    return State().scale;
}
void Time::SetTimeScale(float scale) {
    State().scale = std::max(0.0f, scale);
}
std::uint64_t Time::FrameCount() {
    return State().frame;
}

void Time::Reset() {
    State() = TimeState{};
}

void Time::BeginFrame(double unscaledDelta) {
    TimeState& s = State();
    s.clockDelta = unscaledDelta;
    // Must come before the clamp, since realtime counts a stall in full; a negative delta adds
    // nothing.
    s.realtime += std::max(0.0, unscaledDelta);
    unscaledDelta = std::clamp(unscaledDelta, 0.0, MaximumDeltaTime);
    ++s.frame;
    s.unscaledDelta = unscaledDelta;
    s.unscaledTime += unscaledDelta;
    s.delta = unscaledDelta * s.scale;
    s.time += s.delta;
}

void Time::SetInFixedStep(bool inFixedStep) {
    State().inFixedStep = inFixedStep;
}

}  // namespace engine
