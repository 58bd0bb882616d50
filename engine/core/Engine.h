#pragma once

#include <cassert>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

class RoutineScheduler;

// While a batch lives, new objects get no lifecycle calls; when the outermost batch ends, every
// object made in it gets Awake and OnEnable (if active), in the order they were made. Scene
// builders and templates run inside one, so references between the new objects are all set
// before any Awake runs.
class LifecycleBatch {
public:
    LifecycleBatch();
    ~LifecycleBatch();
    LifecycleBatch(const LifecycleBatch&) = delete;
    LifecycleBatch& operator=(const LifecycleBatch&) = delete;
};

// The engine: the loaded scenes, the per-hook component lists, the routines and the systems, and
// the one function that owns the frame. One engine exists at a time (tests make their own).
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

    // The frame clock (tests may swap it).
    void SetClock(std::unique_ptr<FrameClock> clock) { _clock = std::move(clock); }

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

    // True while a scene load is waiting or a scene was activated in the last frame (loading
    // frames are not paced to the target frame rate: nothing steady is on the screen yet).
    bool IsLoadingScenes() const;

    // Sends OnApplicationPause / OnApplicationQuit to every live component of the loaded scenes.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Destroys every scene (with OnDisable / OnDestroy) at once; the engine is empty afterwards.
    void UnloadEverything();

    // Every live (not destroyed) component of the loaded scenes, persistent scene first.
    template <class F>
    void VisitLoadedObjects(bool includeInactive, F&& visit) const {
        for (const auto& scene : _scenes) {
            if (!scene->VisitObjects(includeInactive, visit)) {
                return;
            }
        }
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class LifecycleBatch;
    friend class SceneManager;
    friend void Destroy(GameObject& object);
    friend void Destroy(Component& component);

    struct SceneEntry {
        int buildIndex = 0;
        std::string name;
        SceneManager::Builder builder;
    };
    struct PendingLoad {
        int buildIndex;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        bool requestedThisFrame;
        std::uint64_t unloadSerial;  // the scene to unload (its serial), 0 for a load
    };
    // Removal leaves a hole (O(1), the order of the rest kept); the holes are squeezed out once
    // they are a quarter of the list, so each removal pays a bounded share of one pass.
    struct HookList {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };

    // Lifecycle plumbing.
    void OnObjectCreated(GameObject& object);
    void OnComponentAdded(Component& component);
    void ActivateTree(GameObject& object);    // object became active in hierarchy
    void DeactivateTree(GameObject& object);  // object stopped being active in hierarchy
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    // Takes the component off the per-frame lists without calling it (it is about to be freed).
    void ForgetComponent(Component& component);
    void AwakeAndEnable(Component& component);
    void EndBatch();
    void RunPendingStarts();
    void RunHook(int hook);
    void FlushDestroyed();
    void DestroyObjectNow(std::unique_ptr<GameObject> object);
    void TearDown(GameObject& object);
    void ProcessSceneLoads();
    void ActivateScene(PendingLoad& load);
    void UnloadScene(Scene& scene);
    Scene& PersistentScene();
    Scene* SceneBeingBuilt() const { return _building; }
    void ListAdd(int hook, Component& component);
    void ListRemove(int hook, Component& component);
    void CompactList(int hook);

    template <class F>
    void Guarded(Component& component, const char* hook, F&& call);
    template <class F>
    void SendToLoadedComponents(const char* hook, F&& call);

    std::unique_ptr<FrameClock> _clock;
    std::unique_ptr<RoutineScheduler> _routines;
    std::vector<std::unique_ptr<Scene>> _scenes;  // load order; the persistent scene when it exists
    Scene* _persistent = nullptr;
    Scene* _active = nullptr;
    Scene* _building = nullptr;
    std::unordered_map<int, SceneEntry> _sceneRegistry;
    std::vector<PendingLoad> _pendingLoads;
    HookList _hooks[3];  // FixedUpdate, Update, LateUpdate
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<Component>> _startScratch;
    std::vector<GameObject*> _batchObjects;
    int _batchDepth = 0;
    // Handles, taken while the targets live: a hook may free a marked object (with an ancestor or
    // its scene) before the flush reaches it.
    std::vector<Ref<Component>> _destroyComponents;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<std::unique_ptr<EngineSystem>> _systems;  // the table's order
    std::unordered_map<std::type_index, EngineSystem*> _systemIndex;
    double _fixedAccumulator = 0.0;
    std::uint64_t _lastActivationFrame = 0;
    bool _inFrame = false;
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
