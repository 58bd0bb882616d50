#pragma once

#include <cassert>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/FrameTiming.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

class RoutineScheduler;

// The engine: the systems, the routines, the lifecycle of objects and components, the loaded
// scenes, and the one function that owns the frame. One engine exists at a time (tests make their
// own).
class Engine {
public:
    explicit Engine(std::unique_ptr<FrameClock> clock = std::make_unique<FixedFrameClock>());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    // One frame, in this order: input (systems' BeginFrame); pending Start calls; fixed steps
    // (each: FixedUpdate, then the systems' FixedStep with physics and contacts); Start calls for
    // components made since; Update; routines; animators (systems' Animate); LateUpdate; render;
    // end of frame (destruction, scene loads and activation, systems' EndFrame).
    void RunFrame();
    void RunFrames(int count);

    // The frame clock (tests may swap it; a replay puts the record's frame times in its place).
    void SetClock(std::unique_ptr<FrameClock> clock) { _clock = std::move(clock); }
    // After a pause: the next frame's delta counts from now.
    void RestartClock() { _clock->Restart(); }

    // Systems: every one is made with the engine (MakeEngineSystems) and kept for its life.
    template <class S>
    S& GetSystem() {
        S* system = FindSystem<S>();
        assert(system != nullptr && "Add the system to the table in engine/host/EngineSystems.cpp");
        return *system;
    }
    template <class S>
    S* FindSystem() const {
        auto it = _systemIndex.find(typeid(S));
        return it == _systemIndex.end() ? nullptr : static_cast<S*>(it->second);
    }

    RoutineScheduler& Routines() { return *_routines; }
    // The engine's own units; game code goes through GameObject, Destroy and SceneManager.
    Lifecycle& GetLifecycle() { return *_lifecycle; }
    SceneLoader& GetScenes() { return *_scenes; }

    // True while a scene load is waiting or a scene was activated in the last frame (loading
    // frames are not paced to the target frame rate: nothing steady is on the screen yet).
    bool IsLoadingScenes() const { return _scenes->IsLoading(); }

    // Sends OnApplicationPause / OnApplicationQuit to every live component of the loaded scenes.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Destroys every scene (with OnDisable / OnDestroy) at once; the engine is empty afterwards.
    void UnloadEverything();

    // The time per phase of the last frames (debug views). Off by default; while off, the record
    // does not exist and a frame pays one branch for it.
    void SetFrameTimingEnabled(bool enabled);
    const FrameTimingRecord* GetFrameTiming() const { return _frameTiming.get(); }

    // Every live (not destroyed) component of the loaded scenes, persistent scene first.
    template <class F>
    void VisitLoadedObjects(bool includeInactive, F&& visit) const {
        _scenes->VisitLoadedObjects(includeInactive, std::forward<F>(visit));
    }

private:
    template <bool kTimed>
    void RunPhases();

    std::unique_ptr<FrameClock> _clock;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<Lifecycle> _lifecycle;
    std::unique_ptr<SceneLoader> _scenes;
    std::vector<std::unique_ptr<EngineSystem>> _systems;  // the table's order
    std::unordered_map<std::type_index, EngineSystem*> _systemIndex;
    std::unique_ptr<FrameTimingRecord> _frameTiming;
    double _fixedAccumulator = 0.0;
};

// The first component of type T on an active object in the loaded scenes, or nullptr.
template <class T>
T* FindObjectOfType() {
    T* found = nullptr;
    Engine::Current().VisitLoadedObjects(false, [&](const GameObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

// Every component of type T in the loaded scenes (on active objects unless asked otherwise).
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Engine::Current().VisitLoadedObjects(includeInactive, [&](const GameObject& o) {
        for (T* t : o.GetComponents<T>()) {
            out.push_back(t);
        }
        return true;
    });
    return out;
}

}  // namespace engine
