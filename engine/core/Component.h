#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Collision2D;
class Camera;

// Which per-frame and contact hooks a component type overrides, found when it is added (so the
// frame and the physics call only the components that have something to do).
enum CallbackMask : std::uint8_t {
    kCallsFixedUpdate = 1 << 0,
    kCallsUpdate = 1 << 1,
    kCallsLateUpdate = 1 << 2,
    kCallsCollisions = 1 << 3,  // any of the OnCollision...2D hooks
    kCallsTriggers = 1 << 4,    // any of the OnTrigger...2D hooks
};

// Base of every component. A component belongs to one game object for its whole life. Hooks are
// called by the engine on the main thread; an exception escaping one is logged (as an exception)
// and the frame goes on. Creating or destroying objects inside any hook is safe: destruction is
// deferred to the end of the frame, and new objects join the frame's lists after the current pass.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;

    // The enabled flag of this component (a disabled one gets no per-frame calls).
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this component; its first step runs inside this call. A routine
    // cannot start on an inactive object (an error is logged and nothing runs).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // --- Lifecycle hooks, in the order the engine calls them ---
    // Once, when the component is created on an active object, or when its object first becomes
    // active. Other objects may not have had their Awake yet: find them here, use them in Start.
    virtual void Awake() {}
    // Each time the component becomes enabled and active in the hierarchy (right after Awake).
    virtual void OnEnable() {}
    // Once, before the first Update (or FixedUpdate) after the component was first enabled.
    virtual void Start() {}
    // Every fixed step (0.02 s of scaled time), before the physics step.
    virtual void FixedUpdate() {}
    // Every frame.
    virtual void Update() {}
    // Every frame, after routines and animators.
    virtual void LateUpdate() {}
    // Each time the component stops being enabled and active (also before OnDestroy).
    virtual void OnDisable() {}
    // Once, when the component is destroyed, if it ever had Awake.
    virtual void OnDestroy() {}
    // The application lost (true) or regained (false) focus or was minimised / restored.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The application is quitting; called before the scenes are torn down.
    virtual void OnApplicationQuit() {}

    // --- Physics contacts, delivered after the fixed step that produced them ---
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    // Whether the component's type overrides any of the collision / trigger hooks above.
    bool HearsContacts(bool trigger) const {
        return (_callbacks & (trigger ? kCallsTriggers : kCallsCollisions)) != 0;
    }

    // Called by each camera that is about to draw this object's renderer, once per frame and
    // camera.
    virtual void OnWillRenderObject(const Camera& /*camera*/) {}

private:
    friend class GameObject;
    friend class Lifecycle;
    friend void Destroy(Component& component);

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _live = false;  // OnEnable delivered and OnDisable not yet
    bool _destroyQueued = false;
    bool _startedRoutines = false;  // ever started one (the others have none to stop)
    std::uint8_t _callbacks = 0;
    std::uint32_t _slots[3] = {0, 0, 0};  // positions in the engine's per-hook lists, + 1
};

}  // namespace engine
