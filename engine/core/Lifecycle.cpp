#include "engine/core/Lifecycle.h"

#include <algorithm>
#include <cassert>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Guarded.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneLoader.h"

namespace engine {
namespace {

constexpr std::uint8_t kHookMask[kHookCount] = {kCallsFixedUpdate, kCallsUpdate, kCallsLateUpdate};
// Views, so that the guarded calls of a pass measure no names.
constexpr std::string_view kHookName[kHookCount] = {"FixedUpdate", "Update", "LateUpdate"};
constexpr Hook kHooks[kHookCount] = {Hook::FixedUpdate, Hook::Update, Hook::LateUpdate};

constexpr std::size_t Index(Hook hook) {
    return static_cast<std::size_t>(hook);
}

// Takes `object` out of `list` and hands it back, so that it is freed where the caller chooses.
template <class T, class List>
std::unique_ptr<T> TakeOut(List& list, const T* object) {
    auto it = std::find_if(list.begin(), list.end(),
                           [object](const auto& p) { return p.get() == object; });
    if (it == list.end()) {
        return nullptr;
    }
    std::unique_ptr<T> owned = std::move(*it);
    list.erase(it);
    return owned;
}

}  // namespace

Lifecycle::Lifecycle(RoutineScheduler& routines) : _routines(routines) {}

// --- per-hook lists ---

void Lifecycle::ListAdd(Hook hook, Component& c) {
    const std::size_t h = Index(hook);
    if ((c._callbacks & kHookMask[h]) == 0 || c._slots[h] != 0) {
        return;
    }
    HookList& list = List(hook);
    list.items.push_back(&c);
    c._slots[h] = static_cast<std::uint32_t>(list.items.size());
}

void Lifecycle::ListRemove(Hook hook, Component& c) {
    const std::size_t h = Index(hook);
    if (c._slots[h] == 0) {
        return;
    }
    HookList& list = List(hook);
    list.items[c._slots[h] - 1] = nullptr;
    c._slots[h] = 0;
    ++list.holes;
}

void Lifecycle::CompactList(Hook hook) {
    HookList& list = List(hook);
    if (list.holes * 4 <= list.items.size()) {
        return;
    }
    std::size_t out = 0;
    for (Component* c : list.items) {
        if (c != nullptr) {
            list.items[out++] = c;
            c->_slots[Index(hook)] = static_cast<std::uint32_t>(out);
        }
    }
    list.items.resize(out);
    list.holes = 0;
}

void Lifecycle::RunHook(Hook hook) {
    CompactList(hook);
    HookList& list = List(hook);
    const std::string_view name = kHookName[Index(hook)];
    const std::size_t count = list.items.size();  // components added during the pass wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list.items[i];
        if (c == nullptr || !c->_started) {
            continue;  // gone, or made during this frame: its Start comes first, next frame
        }
        switch (hook) {
            case Hook::FixedUpdate:
                CallGuarded(*c, name, [c] { c->FixedUpdate(); });
                break;
            case Hook::Update:
                CallGuarded(*c, name, [c] { c->Update(); });
                break;
            case Hook::LateUpdate:
                CallGuarded(*c, name, [c] { c->LateUpdate(); });
                break;
        }
    }
}

// --- making, enabling, disabling ---

LifecycleBatch::LifecycleBatch() {
    Engine::Current().GetLifecycle().BeginBatch();
}

LifecycleBatch::~LifecycleBatch() {
    Engine::Current().GetLifecycle().EndBatch();
}

void Lifecycle::OnObjectCreated(GameObject& object) {
    if (_batchDepth > 0) {
        object._inBuild = true;
        _batchObjects.push_back(&object);
    }
}

void Lifecycle::OnComponentAdded(Component& c) {
    GameObject& object = c.GetGameObject();
    if (object._inBuild || !object.IsActiveInHierarchy()) {
        return;  // Awake comes at the end of the batch, or on first activation
    }
    AwakeAndEnable(c);
}

void Lifecycle::EndBatch() {
    assert(_batchDepth > 0 && "EndBatch without BeginBatch");
    if (--_batchDepth != 0) {
        return;
    }
    // Objects are not destroyed during a batch (destruction waits for the end of the frame), so
    // the pointers gathered here are all alive.
    std::vector<GameObject*> made;
    made.swap(_batchObjects);
    for (GameObject* o : made) {
        o->_inBuild = false;
    }
    for (GameObject* o : made) {
        if (!o->IsActiveInHierarchy() || o->_destroyQueued) {
            continue;
        }
        // An Awake that hides the object holds back the rest until it is next activated.
        for (std::size_t i = 0; i < o->_components.size() && o->IsActiveInHierarchy(); ++i) {
            AwakeAndEnable(*o->_components[i]);
        }
    }
}

void Lifecycle::AwakeAndEnable(Component& c) {
    if (!c._awoken) {
        c._awoken = true;
        CallGuarded(c, "Awake", [&c] { c.Awake(); });
    }
    if (c._enabled && !c._live && !c._destroyQueued && c.GetGameObject().IsActiveInHierarchy()) {
        EnableComponent(c);
    }
}

void Lifecycle::EnableComponent(Component& c) {
    c._live = true;
    for (Hook hook : kHooks) {
        ListAdd(hook, c);
    }
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        _pendingStart.emplace_back(&c);
    }
    CallGuarded(c, "OnEnable", [&c] { c.OnEnable(); });
}

void Lifecycle::DisableComponent(Component& c) {
    if (!c._live) {
        return;
    }
    c._live = false;
    for (Hook hook : kHooks) {
        ListRemove(hook, c);
    }
    CallGuarded(c, "OnDisable", [&c] { c.OnDisable(); });
}

void Lifecycle::ForgetComponent(Component& c) {
    c._live = false;
    for (Hook hook : kHooks) {
        ListRemove(hook, c);
    }
}

// A hook called here may switch the object (or an ancestor) back: the walk stops where the object
// no longer has the state it was walking towards, and the nested switch has done the rest.
void Lifecycle::ActivateTree(GameObject& object) {
    object._activeInHierarchy = true;
    object.NoteHearingChangedIfHeard();
    if (!object._inBuild && !object._destroyQueued) {
        for (std::size_t i = 0; i < object._components.size() && object._activeInHierarchy; ++i) {
            AwakeAndEnable(*object._components[i]);
        }
    }
    object._children.Each([this, &object](GameObject& child) {
        if (!object._activeInHierarchy) {
            return false;
        }
        if (child._activeSelf && !child._activeInHierarchy) {
            ActivateTree(child);
        }
        return true;
    });
}

void Lifecycle::DeactivateTree(GameObject& object) {
    object._activeInHierarchy = false;
    object.NoteHearingChangedIfHeard();
    for (std::size_t i = 0; i < object._components.size() && !object._activeInHierarchy; ++i) {
        Component& c = *object._components[i];
        StopRoutines(c);
        DisableComponent(c);
    }
    object._children.Each([this, &object](GameObject& child) {
        if (object._activeInHierarchy) {
            return false;
        }
        if (child._activeInHierarchy) {
            DeactivateTree(child);
        }
        return true;
    });
}

void Lifecycle::RunPendingStarts() {
    // Start may make components whose Start must also run before their first Update.
    for (int round = 0; round < 64 && !_pendingStart.empty(); ++round) {
        _startScratch.clear();
        _startScratch.swap(_pendingStart);
        for (const Ref<Component>& ref : _startScratch) {
            Component* c = ref.Get();
            if (c == nullptr) {
                continue;
            }
            c->_startQueued = false;
            if (c->_started || !c->_live) {
                continue;  // queued again when it is next enabled
            }
            c->_started = true;
            CallGuarded(*c, "Start", [c] { c->Start(); });
        }
    }
}

// --- destruction ---

void Lifecycle::StopRoutines(Component& c) {
    if (c._startedRoutines) {
        _routines.StopAll(c.Id());
    }
}

void Destroy(GameObject& object) {
    if (object._destroyQueued) {
        return;
    }
    object._destroyQueued = true;
    object.NoteHearingChangedIfHeard();
    Engine::Current().GetLifecycle().QueueDestroy(object);
}

void Destroy(Component& component) {
    if (component._destroyQueued) {
        return;
    }
    if (&component == &component.GetGameObject().GetTransform()) {
        assert(false && "Destroy the game object instead of its Transform");
        return;
    }
    component._destroyQueued = true;
    if (component.HearsContacts(false) || component.HearsContacts(true)) {
        GameObject::NoteContactHearingChanged();
    }
    Engine::Current().GetLifecycle().QueueDestroy(component);
}

void Lifecycle::QueueDestroy(GameObject& object) {
    _destroyObjects.emplace_back(object);
}

void Lifecycle::QueueDestroy(Component& component) {
    _destroyComponents.emplace_back(component);
}

void Lifecycle::TearDown(GameObject& object) {
    // Marks every object and component of the tree, stops their routines and takes the components
    // off the frame lists: with OnDisable the first time, silently the last.
    auto markTree = [this, &object](bool withOnDisable) {
        object.VisitTree(true, [this, withOnDisable](GameObject& o) {
            o._destroyQueued = true;
            o.NoteHearingChangedIfHeard();
            for (std::size_t i = 0; i < o._components.size(); ++i) {
                Component& c = *o._components[i];
                c._destroyQueued = true;
                StopRoutines(c);
                if (withOnDisable) {
                    DisableComponent(c);
                } else {
                    ForgetComponent(c);
                }
            }
            return true;
        });
    };
    markTree(true);
    object.VisitTree(true, [](const GameObject& o) {
        for (std::size_t i = 0; i < o._components.size(); ++i) {
            Component& c = *o._components[i];
            if (c._awoken && i != 0) {  // [0] is the transform
                CallGuarded(c, "OnDestroy", [&c] { c.OnDestroy(); });
            }
        }
        return true;
    });
    // The hooks may have made children under the dying tree, or started routines on it: all of
    // that goes with the tree.
    markTree(false);
}

inline void Lifecycle::PrefetchQueued(std::size_t next) const {
    // Tearing an object down reads all of it and the Component part of each of its components (the
    // start of the block, which may run over into a second cache line). Asked for a few objects
    // ahead (the object first, its components once the object has arrived), the memory comes while
    // the objects before are being torn down, instead of a miss at a time.
    constexpr std::size_t kObjectsAhead = 8;
    constexpr std::size_t kComponentsAhead = 4;
    constexpr std::size_t kLine = 64;
    if (next + kObjectsAhead < _destroyObjects.size()) {
        if (const GameObject* o = _destroyObjects[next + kObjectsAhead].Get()) {
            for (std::size_t at = 0; at < sizeof(GameObject); at += kLine) {
                __builtin_prefetch(reinterpret_cast<const char*>(o) + at, 1);
            }
        }
    }
    if (next + kComponentsAhead < _destroyObjects.size()) {
        if (const GameObject* o = _destroyObjects[next + kComponentsAhead].Get()) {
            for (const auto& c : o->_components) {
                const auto* start = reinterpret_cast<const char*>(c.get());
                __builtin_prefetch(start, 1);
                __builtin_prefetch(start + sizeof(Component) - 1, 1);
            }
        }
    }
}

void Lifecycle::FlushDestroyed() {
    // OnDestroy may destroy more: each round carries out what was marked before it began (the
    // components, then the objects), until nothing is left. The queues are walked where they are,
    // entries copied out first (a hook may add to them), so that their room stays for the next
    // flush and a large one allocates nothing. The lists the objects leave close their holes once,
    // at the end.
    std::size_t components = 0;
    std::size_t objects = 0;
    const ObjectList::TidyLater tidyLater;
    while (components < _destroyComponents.size() || objects < _destroyObjects.size()) {
        const std::size_t componentsEnd = _destroyComponents.size();
        const std::size_t objectsEnd = _destroyObjects.size();
        for (; components < std::min(componentsEnd, _destroyComponents.size()); ++components) {
            Component* c = _destroyComponents[components].Get();
            if (c == nullptr || c->GetGameObject()._destroyQueued) {
                continue;  // goes with its object
            }
            StopRoutines(*c);
            DisableComponent(*c);
            if (c->_awoken) {
                CallGuarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
            }
            StopRoutines(*c);  // started by its own OnDisable or OnDestroy
            ForgetComponent(*c);
            c->GetGameObject().ForgetContactHearer(*c);
            std::unique_ptr<Component> dying = TakeOut(c->GetGameObject()._components, c);
        }
        for (; objects < std::min(objectsEnd, _destroyObjects.size()); ++objects) {
            PrefetchQueued(objects);
            GameObject* o = _destroyObjects[objects].Get();
            if (o == nullptr) {
                continue;  // already gone with an ancestor
            }
            TearDown(*o);
            std::unique_ptr<GameObject> dying = o->OwnerList().Take(*o);
        }
    }
    _destroyComponents.clear();
    _destroyObjects.clear();
}

void Lifecycle::DropQueues() {
    _destroyComponents.clear();
    _destroyObjects.clear();
    _pendingStart.clear();
}

void Lifecycle::Broadcast(const SceneLoader& scenes, const char* hook,
                          const std::function<void(Component&)>& call) {
    // Gathered first: a handler may create or destroy objects.
    std::vector<Ref<Component>> targets;
    scenes.VisitLoadedObjects(false, [&](const GameObject& o) {
        for (const auto& c : o._components) {
            if (c->_awoken) {
                targets.emplace_back(c.get());
            }
        }
        return true;
    });
    for (const auto& ref : targets) {
        if (Component* c = ref.Get()) {
            CallGuarded(*c, hook, [&call, c] { call(*c); });
        }
    }
}

}  // namespace engine
