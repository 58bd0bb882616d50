/*
 * Drives the frame: RunFrame passes control through the systems, the lifecycle, the routines and
 * the scene loader in one fixed order, while g_current lets other code reach the living engine.
 * The constructor publishes that pointer before it makes the systems, and the destructor withdraws
 * it only after scenes, routines and systems have been cleared. RunPhases is compiled with and
 * without time marks, so timed and untimed frames share the same order of phases.
 */
#include "engine/core/Engine.h"

#include <cassert>
#include <chrono>

#include "engine/core/ProcessState.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

// Marks the end of each phase of a timed frame; the untimed frame's timer is empty.
template <bool kTimed>
struct PhaseTimer {
    void Mark(FramePhase) {}
    void Finish(FrameTimingRecord*) {}
};

// Mark charges the time since the previous mark to the phase just ended, so each call must
// directly follow its phase. Marks 300 and 450 microseconds after construction give Input 300 and
// Start 150.
template <>
struct PhaseTimer<true> {
    using Clock = std::chrono::steady_clock;
    void Mark(FramePhase phase) {
        const Clock::time_point now = Clock::now();
        frame.microseconds[static_cast<std::size_t>(phase)] =
            std::chrono::duration<float, std::micro>(now - last).count();
        last = now;
    }
    void Finish(FrameTimingRecord* record) {
        if (record != nullptr) {
            frame.frame = Time::FrameCount();
            record->Add(frame);
        }
    }
    Clock::time_point last = Clock::now();
    FrameTimingRecord::Frame frame;
};

}  // namespace

Engine::Engine(std::unique_ptr<FrameClock> clock)
    : _clock(std::move(clock)),
      _routines(std::make_unique<RoutineScheduler>()),
      _lifecycle(std::make_unique<Lifecycle>(*_routines)),
      _scenes(std::make_unique<SceneLoader>(*_lifecycle)) {
    assert(g_current == nullptr && "Only one Engine may exist at a time");
    g_current = this;
    Time::Reset();
    // The index keeps raw pointers, which stay valid because moving the unique_ptr into _systems
    // does not move the system itself.
    for (EngineSystemEntry& entry : MakeEngineSystems()) {
        _systemIndex[entry.type] = entry.system.get();
        _systems.push_back(std::move(entry.system));
    }
}

// Scenes go first, while Engine::Exists() still holds, because a component's destructor takes
// itself off the lifecycle's lists through Current().
Engine::~Engine() {
    UnloadEverything();
    _routines->KillAll();
    _systemIndex.clear();
    _systems.clear();
    g_current = nullptr;
    ResetProcessState();  // the next engine starts from the defaults, whatever this one set
}

Engine& Engine::Current() {
    assert(g_current != nullptr && "Create an engine::Engine before using scenes or objects");
    return *g_current;
}

bool Engine::Exists() {
    return g_current != nullptr;
}

void Engine::RunFrame() {
    // Frame timing costs one branch while it is off: the untimed copy of the frame has no marks.
    if (_frameTiming != nullptr) {
        RunPhases<true>();
    } else {
        RunPhases<false>();
    }
}

template <bool kTimed>
void Engine::RunPhases() {
    // Made before the clock is asked for its delta, so time spent inside NextFrameDelta counts
    // towards Input.
    PhaseTimer<kTimed> timer;
    Time::BeginFrame(_clock->NextFrameDelta());

    for (std::size_t i = 0; i < _systems.size(); ++i) {
        _systems[i]->BeginFrame();
    }
    timer.Mark(FramePhase::Input);
    _lifecycle->RunPendingStarts();
    timer.Mark(FramePhase::Start);

    // Fixed steps follow the scaled-time accumulator (with 1/60 s frames: 0, 1 or 2 a frame).
    const double step = Time::FixedDeltaTime();
    // The remainder carries over between frames. With a step of 0.02 s and frames of 1/60 s, the
    // first frame runs no step and the second runs one, leaving about 0.0133 s. The small
    // tolerance in the loop keeps rounding from delaying a step that is due exactly.
    _fixedAccumulator += Time::DeltaTime();
    while (_fixedAccumulator + 1e-9 >= step) {
        _fixedAccumulator -= step;
        Time::SetInFixedStep(true);
        _lifecycle->RunHook(Hook::FixedUpdate);
        for (std::size_t i = 0; i < _systems.size(); ++i) {
            _systems[i]->FixedStep(static_cast<float>(step));
        }
        Time::SetInFixedStep(false);
        // Components made during this step get their Start before the next FixedUpdate or the
        // coming Update.
        _lifecycle->RunPendingStarts();
    }
    timer.Mark(FramePhase::Physics);

    _lifecycle->RunHook(Hook::Update);
    timer.Mark(FramePhase::Update);
    _routines->Tick();
    timer.Mark(FramePhase::Routines);
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        _systems[i]->Animate(Time::DeltaTime());
    }
    timer.Mark(FramePhase::Animators);
    _lifecycle->RunHook(Hook::LateUpdate);
    timer.Mark(FramePhase::LateUpdate);
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        _systems[i]->Render();
    }
    timer.Mark(FramePhase::Render);

    // End of frame: destruction, then scene loads (whose unloads and OnDestroy may destroy more).
    _lifecycle->FlushDestroyed();
    _scenes->ProcessLoads();
    _lifecycle->FlushDestroyed();
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        _systems[i]->EndFrame();
    }
    timer.Mark(FramePhase::EndOfFrame);
    timer.Finish(_frameTiming.get());  // switched off during the frame: nothing to keep
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        RunFrame();
    }
}

void Engine::SendApplicationPause(bool paused) {
    _lifecycle->Broadcast(*_scenes, "OnApplicationPause",
                          [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SendApplicationQuit() {
    _lifecycle->Broadcast(*_scenes, "OnApplicationQuit",
                          [](Component& c) { c.OnApplicationQuit(); });
}

// Enabling twice keeps the frames recorded so far; disabling frees the record, so a pointer from
// GetFrameTiming must not be kept across it.
void Engine::SetFrameTimingEnabled(bool enabled) {
    if (!enabled) {
        _frameTiming.reset();
    } else if (_frameTiming == nullptr) {
        _frameTiming = std::make_unique<FrameTimingRecord>();
    }
}

void Engine::UnloadEverything() {
    _scenes->UnloadEverything();
    _lifecycle->DropQueues();
}

}  // namespace engine
