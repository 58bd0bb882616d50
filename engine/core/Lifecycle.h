#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class GameObject;
class RoutineScheduler;
class SceneLoader;

// The per-frame hooks of components, in the order the frame calls them.
enum class Hook : std::uint8_t { FixedUpdate, Update, LateUpdate };
inline constexpr std::size_t kHookCount = 3;

// The lifecycle of objects and components, in its fixed order: Awake and OnEnable when made (or at
// the end of their batch, or on first activation), Start before the first Update, the per-hook
// lists the frame walks, OnDisable when switched off, and deferred destruction with OnDisable then
// OnDestroy for a whole tree. The engine owns one; GameObject, Component, Destroy and the scene
// loader drive it. Game code never calls it directly.
class Lifecycle {
public:
    explicit Lifecycle(RoutineScheduler& routines);
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    void OnObjectCreated(GameObject& object);
    void OnComponentAdded(Component& component);
    void ActivateTree(GameObject& object);    // the object became active in the hierarchy
    void DeactivateTree(GameObject& object);  // the object stopped being active in the hierarchy
    void AwakeAndEnable(Component& component);
    void DisableComponent(Component& component);
    // Takes the component off the per-frame lists without calling it (it is about to be freed).
    void ForgetComponent(Component& component);

    // Batches nest; the end of the outermost one wakes what was made in it (see LifecycleBatch).
    void BeginBatch() { ++_batchDepth; }
    void EndBatch();

    // Frame phases.
    void RunPendingStarts();
    void RunHook(Hook hook);

    // Destruction: marked now, carried out by FlushDestroyed at the end of the frame.
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void FlushDestroyed();  // by the frame only (not from inside a hook)
    // OnDisable for the whole tree, then OnDestroy, parents before children; the caller frees it.
    void TearDown(GameObject& object);
    // Forgets queued destruction and Starts (every scene has just been unloaded).
    void DropQueues();

    // Calls `call` (as hook `hook`, guarded) on every awoken component of the loaded scenes.
    void Broadcast(const SceneLoader& scenes, const char* hook,
                   const std::function<void(Component&)>& call);

private:
    // Removal leaves a hole (O(1), the order of the rest kept); the holes are squeezed out once
    // they are a quarter of the list, so each removal pays a bounded share of one pass.
    struct HookList {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };
    void EnableComponent(Component& component);
    void ListAdd(Hook hook, Component& component);
    void ListRemove(Hook hook, Component& component);
    void CompactList(Hook hook);
    void StopRoutines(Component& component);
    // Asks the memory for the objects queued a little after `next` (see FlushDestroyed). Always
    // inlined: a prefetch has no effect the compiler can see, so a call to a function made only of
    // prefetches and reads may be dropped as pointless.
    [[gnu::always_inline]] inline void PrefetchQueued(std::size_t next) const;
    HookList& List(Hook hook) { return _hooks[static_cast<std::size_t>(hook)]; }

    RoutineScheduler& _routines;
    HookList _hooks[kHookCount];
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<Component>> _startScratch;
    std::vector<GameObject*> _batchObjects;
    int _batchDepth = 0;
    // Handles, taken while the targets live: a hook may free a marked object (with an ancestor or
    // its scene) before the flush reaches it.
    std::vector<Ref<Component>> _destroyComponents;
    std::vector<Ref<GameObject>> _destroyObjects;
};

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

}  // namespace engine
