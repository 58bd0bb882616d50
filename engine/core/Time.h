#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// The source of frame times. Headless runs use FixedFrameClock (exactly 1/60 s a frame, so runs
// are deterministic); the window uses SteadyFrameClock. Tests inject their own.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Seconds since the previous frame (unscaled).
    virtual double NextFrameDelta() = 0;
    // Time spent away from the frames (a pause) does not count: the next delta starts now.
    virtual void Restart() {}
};

class FixedFrameClock : public FrameClock {
public:
    explicit FixedFrameClock(double step = 1.0 / 60.0) : _step(step) {}
    double NextFrameDelta() override { return _step; }
    void SetStep(double step) { _step = step; }

private:
    double _step;
};

class SteadyFrameClock : public FrameClock {
public:
    SteadyFrameClock();
    double NextFrameDelta() override;
    void Restart() override;

private:
    std::int64_t _last;
};

// Game time as the frame sees it. Scaled time stops when the time scale is 0; real time does not.
// During FixedUpdate, DeltaTime() is the fixed step.
class Time {
public:
    static double CurrentTime();  // scaled seconds since start-up, at the start of this frame
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // This frame's delta exactly as the frame clock gave it (before MaximumDeltaTime): what a
    // record of the run keeps so that a replay takes the same steps.
    static double ClockDeltaTime();
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are taken as 0
    static float FixedDeltaTime() { return 0.02f; }
    static std::uint64_t FrameCount();
    // The largest frame delta taken into game time, so that a stall (a debugger, a slow load)
    // does not make physics catch up for seconds.
    static constexpr double MaximumDeltaTime = 1.0 / 3.0;

private:
    friend class Engine;
    static void Reset();
    static void BeginFrame(double unscaledDelta);
    static void SetInFixedStep(bool inFixedStep);
};

}  // namespace engine
