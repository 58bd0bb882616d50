#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

constexpr int kFixedHook = 0;
constexpr int kUpdateHook = 1;
constexpr int kLateHook = 2;
constexpr std::uint8_t kHookMask[3] = {kCallsFixedUpdate, kCallsUpdate, kCallsLateUpdate};
constexpr const char* kHookName[3] = {"FixedUpdate", "Update", "LateUpdate"};
constexpr int kPersistentIndex = -2;
constexpr int kUntitledIndex = -1;

}  // namespace

// --- the engine ---

Engine::Engine(std::unique_ptr<FrameClock> clock)
    : _clock(std::move(clock)), _routines(std::make_unique<RoutineScheduler>()) {
    assert(g_current == nullptr && "Only one Engine may exist at a time");
    g_current = this;
    Time::Reset();
    for (EngineSystemEntry& entry : MakeEngineSystems()) {
        _systemIndex[entry.type] = entry.system.get();
        _systems.push_back(std::move(entry.system));
    }
}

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

template <class F>
void Engine::Guarded(Component& component, const char* hook, F&& call) {
    CallGuarded(component, hook, std::forward<F>(call));
}

void Engine::RunFrame() {
    _inFrame = true;
    Time::BeginFrame(_clock->NextFrameDelta());

    for (std::size_t i = 0; i < _systems.size(); ++i) {
        _systems[i]->BeginFrame();
    }
    RunPendingStarts();

    // Fixed steps follow the scaled-time accumulator (with 1/60 s frames: 0, 1 or 2 a frame).
    double& accumulator = _fixedAccumulator;
    accumulator += Time::DeltaTime();
    const double step = Time::FixedDeltaTime();
    while (accumulator + 1e-9 >= step) {
        accumulator -= step;
        Time::SetInFixedStep(true);
        RunHook(kFixedHook);
        for (std::size_t i = 0; i < _systems.size(); ++i) {
            _systems[i]->FixedStep(static_cast<float>(step));
        }
        Time::SetInFixedStep(false);
        RunPendingStarts();
    }

    RunHook(kUpdateHook);
    _routines->Tick();
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        _systems[i]->Animate(Time::DeltaTime());
    }
    RunHook(kLateHook);
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        _systems[i]->Render();
    }

    FlushDestroyed();
    ProcessSceneLoads();
    FlushDestroyed();
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        _systems[i]->EndFrame();
    }
    _inFrame = false;
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        RunFrame();
    }
}

// --- per-hook lists ---

void Engine::ListAdd(int hook, Component& c) {
    if ((c._callbacks & kHookMask[hook]) == 0 || c._slots[hook] != 0) {
        return;
    }
    HookList& list = _hooks[hook];
    list.items.push_back(&c);
    c._slots[hook] = static_cast<std::uint32_t>(list.items.size());
}

void Engine::ListRemove(int hook, Component& c) {
    if (c._slots[hook] == 0) {
        return;
    }
    HookList& list = _hooks[hook];
    list.items[c._slots[hook] - 1] = nullptr;
    c._slots[hook] = 0;
    ++list.holes;
}

void Engine::CompactList(int hook) {
    HookList& list = _hooks[hook];
    if (list.holes * 4 <= list.items.size()) {
        return;
    }
    std::size_t out = 0;
    for (Component* c : list.items) {
        if (c != nullptr) {
            list.items[out++] = c;
            c->_slots[hook] = static_cast<std::uint32_t>(out);
        }
    }
    list.items.resize(out);
    list.holes = 0;
}

void Engine::RunHook(int hook) {
    CompactList(hook);
    HookList& list = _hooks[hook];
    const std::size_t count = list.items.size();  // components added during the pass wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list.items[i];
        if (c == nullptr || !c->_started) {
            continue;  // gone, or made during this frame: its Start comes first, next frame
        }
        switch (hook) {
            case kFixedHook:
                Guarded(*c, kHookName[hook], [c] { c->FixedUpdate(); });
                break;
            case kUpdateHook:
                Guarded(*c, kHookName[hook], [c] { c->Update(); });
                break;
            default:
                Guarded(*c, kHookName[hook], [c] { c->LateUpdate(); });
                break;
        }
    }
}

// --- lifecycle ---

LifecycleBatch::LifecycleBatch() {
    ++Engine::Current()._batchDepth;
}

LifecycleBatch::~LifecycleBatch() {
    Engine& engine = Engine::Current();
    if (--engine._batchDepth == 0) {
        engine.EndBatch();
    }
}

void Engine::OnObjectCreated(GameObject& object) {
    if (_batchDepth > 0) {
        object._inBuild = true;
        _batchObjects.push_back(&object);
    }
}

void Engine::OnComponentAdded(Component& c) {
    GameObject& object = c.GetGameObject();
    if (object._inBuild || !object.IsActiveInHierarchy()) {
        return;  // Awake comes at the end of the batch, or on first activation
    }
    AwakeAndEnable(c);
}

void Engine::EndBatch() {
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

void Engine::AwakeAndEnable(Component& c) {
    if (!c._awoken) {
        c._awoken = true;
        Guarded(c, "Awake", [&c] { c.Awake(); });
    }
    if (c._enabled && !c._live && !c._destroyQueued && c.GetGameObject().IsActiveInHierarchy()) {
        EnableComponent(c);
    }
}

void Engine::EnableComponent(Component& c) {
    c._live = true;
    for (int hook = 0; hook < 3; ++hook) {
        ListAdd(hook, c);
    }
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        _pendingStart.emplace_back(&c);
    }
    Guarded(c, "OnEnable", [&c] { c.OnEnable(); });
}

void Engine::DisableComponent(Component& c) {
    if (!c._live) {
        return;
    }
    c._live = false;
    for (int hook = 0; hook < 3; ++hook) {
        ListRemove(hook, c);
    }
    Guarded(c, "OnDisable", [&c] { c.OnDisable(); });
}

// A hook called here may switch the object (or an ancestor) back: the walk stops where the object
// no longer has the state it was walking towards, and the nested switch has done the rest.
void Engine::ActivateTree(GameObject& object) {
    object._activeInHierarchy = true;
    if (!object._inBuild && !object._destroyQueued) {
        for (std::size_t i = 0; i < object._components.size() && object._activeInHierarchy; ++i) {
            AwakeAndEnable(*object._components[i]);
        }
    }
    for (std::size_t i = 0; i < object._children.size() && object._activeInHierarchy; ++i) {
        GameObject& child = *object._children[i];
        if (child._activeSelf && !child._activeInHierarchy) {
            ActivateTree(child);
        }
    }
}

void Engine::DeactivateTree(GameObject& object) {
    object._activeInHierarchy = false;
    for (std::size_t i = 0; i < object._components.size() && !object._activeInHierarchy; ++i) {
        Component& c = *object._components[i];
        _routines->StopAll(c.Id());
        DisableComponent(c);
    }
    for (std::size_t i = 0; i < object._children.size() && !object._activeInHierarchy; ++i) {
        GameObject& child = *object._children[i];
        if (child._activeInHierarchy) {
            DeactivateTree(child);
        }
    }
}

void Engine::RunPendingStarts() {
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
            Guarded(*c, "Start", [c] { c->Start(); });
        }
    }
}

// --- destruction ---

void Destroy(GameObject& object) {
    if (object._destroyQueued) {
        return;
    }
    object._destroyQueued = true;
    Engine::Current()._destroyObjects.emplace_back(object);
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
    Engine::Current()._destroyComponents.emplace_back(component);
}

void Engine::TearDown(GameObject& object) {
    // Marks every object and component of the tree, stops their routines and takes the components
    // off the frame lists: with OnDisable the first time, silently the last.
    auto markTree = [this, &object](bool withOnDisable) {
        object.VisitTree(true, [this, withOnDisable](GameObject& o) {
            o._destroyQueued = true;
            for (std::size_t i = 0; i < o._components.size(); ++i) {
                Component& c = *o._components[i];
                c._destroyQueued = true;
                _routines->StopAll(c.Id());
                if (withOnDisable) {
                    DisableComponent(c);
                } else {
                    ForgetComponent(c);
                }
            }
            return true;
        });
    };
    // OnDisable for the whole tree first, then OnDestroy, parents before children.
    markTree(true);
    object.VisitTree(true, [this](const GameObject& o) {
        for (std::size_t i = 0; i < o._components.size(); ++i) {
            Component& c = *o._components[i];
            if (c._awoken && &c != o._transform) {
                Guarded(c, "OnDestroy", [&c] { c.OnDestroy(); });
            }
        }
        return true;
    });
    // The hooks may have made children under the dying tree, or started routines on it: all of
    // that goes with the tree.
    markTree(false);
}

void Engine::ForgetComponent(Component& c) {
    c._live = false;
    for (int hook = 0; hook < 3; ++hook) {
        ListRemove(hook, c);
    }
}

void Engine::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is marked.
    while (!_destroyComponents.empty() || !_destroyObjects.empty()) {
        std::vector<Ref<Component>> components;
        std::vector<Ref<GameObject>> objects;
        components.swap(_destroyComponents);
        objects.swap(_destroyObjects);

        for (const Ref<Component>& ref : components) {
            Component* c = ref.Get();
            if (c == nullptr || c->GetGameObject()._destroyQueued) {
                continue;  // goes with its object
            }
            _routines->StopAll(c->Id());
            DisableComponent(*c);
            if (c->_awoken) {
                Guarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
            }
            _routines->StopAll(c->Id());  // started by its own OnDisable or OnDestroy
            ForgetComponent(*c);
            auto& list = c->GetGameObject()._components;
            auto it =
                std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) {
                std::unique_ptr<Component> dying = std::move(*it);
                list.erase(it);
            }
        }
        for (const Ref<GameObject>& ref : objects) {
            GameObject* o = ref.Get();
            if (o == nullptr) {
                continue;  // already gone with an ancestor
            }
            TearDown(*o);
            auto& list = o->OwnerList();
            auto it =
                std::find_if(list.begin(), list.end(), [o](const auto& p) { return p.get() == o; });
            if (it != list.end()) {
                std::unique_ptr<GameObject> dying = std::move(*it);
                list.erase(it);
            }
        }
    }
}

// --- application events ---

template <class F>
void Engine::SendToLoadedComponents(const char* hook, F&& call) {
    // Gathered first: a handler may create or destroy objects.
    std::vector<Ref<Component>> targets;
    VisitLoadedObjects(false, [&](const GameObject& o) {
        for (const auto& c : o._components) {
            if (c->_awoken) {
                targets.emplace_back(c.get());
            }
        }
        return true;
    });
    for (const auto& ref : targets) {
        if (Component* c = ref.Get()) {
            Guarded(*c, hook, [&call, c] { call(*c); });
        }
    }
}

void Engine::SendApplicationPause(bool paused) {
    SendToLoadedComponents("OnApplicationPause",
                           [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SendApplicationQuit() {
    SendToLoadedComponents("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
}

// --- scenes ---

Scene& Engine::PersistentScene() {
    if (_persistent == nullptr) {
        auto scene = std::make_unique<Scene>(kPersistentIndex, "DontDestroyOnLoad");
        scene->_loaded = true;
        _persistent = scene.get();
        _scenes.insert(_scenes.begin(), std::move(scene));
    }
    return *_persistent;
}

void Engine::UnloadScene(Scene& scene) {
    scene._unloading = true;
    // Tear down every root, then drop the scene.
    while (!scene._roots.empty()) {
        GameObject& root = *scene._roots.front();
        TearDown(root);
        // A hook may have moved the root (under another object, or to another scene).
        auto& list = root.OwnerList();
        auto it = std::find_if(list.begin(), list.end(),
                               [&root](const auto& p) { return p.get() == &root; });
        std::unique_ptr<GameObject> dying = std::move(*it);
        list.erase(it);
    }
    scene._loaded = false;
    if (_active == &scene) {
        // New objects go to the most recent scene still loaded (an untitled one only when none
        // is).
        _active = nullptr;
        for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it) {
            Scene* other = it->get();
            if (other != &scene && other != _persistent && !other->_unloading) {
                _active = other;
                break;
            }
        }
    }
    if (_persistent == &scene) {
        _persistent = nullptr;
    }
    std::erase_if(_scenes, [&scene](const auto& s) { return s.get() == &scene; });
}

void Engine::UnloadEverything() {
    _pendingLoads.clear();
    while (!_scenes.empty()) {
        UnloadScene(*_scenes.back());
    }
    _destroyComponents.clear();
    _destroyObjects.clear();
    _pendingStart.clear();
}

bool Engine::IsLoadingScenes() const {
    return !_pendingLoads.empty() || _lastActivationFrame == Time::FrameCount();
}

void Engine::ActivateScene(PendingLoad& load) {
    _lastActivationFrame = Time::FrameCount();
    if (load.mode == LoadSceneMode::Single) {
        for (std::size_t i = _scenes.size(); i-- > 0;) {
            if (_scenes[i].get() != _persistent) {
                UnloadScene(*_scenes[i]);
            }
        }
    }
    const SceneEntry& entry = _sceneRegistry.at(load.buildIndex);
    auto owned = std::make_unique<Scene>(entry.buildIndex, entry.name);
    Scene& scene = *owned;
    _scenes.push_back(std::move(owned));
    if (load.mode == LoadSceneMode::Single || _active == nullptr) {
        _active = &scene;
    }
    Scene* previousBuilding = _building;
    _building = &scene;
    {
        LifecycleBatch batch;
        try {
            entry.builder(scene);
        } catch (...) {
            Log::Exception(std::current_exception(), "building scene '" + entry.name + "'");
        }
    }
    _building = previousBuilding;
    scene._loaded = true;
    load.op->_progress = 1.0f;
    load.op->_done = true;
}

void Engine::ProcessSceneLoads() {
    while (!_pendingLoads.empty()) {
        PendingLoad load = _pendingLoads.front();
        if (load.unloadSerial != 0) {
            _pendingLoads.erase(_pendingLoads.begin());
            // The scene may have gone already (replaced by a single load before this request).
            auto target = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) {
                return s->_serial == load.unloadSerial;
            });
            if (target != _scenes.end()) {
                UnloadScene(**target);
            }
            load.op->_progress = 1.0f;
            load.op->_done = true;
            continue;
        }
        // Reading the scene takes the frame in which it was requested; then it waits at 0.9 for
        // its activation to be allowed.
        if (load.op->_progress < 0.9f) {
            _pendingLoads.front().op->_progress = 0.9f;
        }
        if (!load.op->_allowActivation) {
            return;
        }
        _pendingLoads.erase(_pendingLoads.begin());
        ActivateScene(load);
    }
}

// --- SceneManager (the static face of the engine's scenes) ---

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder builder) {
    Engine::Current()._sceneRegistry[buildIndex] = {buildIndex, std::move(name),
                                                    std::move(builder)};
}

bool SceneManager::HasScene(int buildIndex) {
    return Engine::Current()._sceneRegistry.contains(buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    Engine& engine = Engine::Current();
    if (!engine._sceneRegistry.contains(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    engine._pendingLoads.push_back({buildIndex, mode, op, true, 0});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    auto op = std::make_shared<AsyncOperation>();
    Engine::Current()._pendingLoads.push_back(
        {scene.GetBuildIndex(), LoadSceneMode::Additive, op, true, scene._serial});
    return op;
}

std::size_t SceneManager::SceneCount() {
    const Engine& engine = Engine::Current();
    return engine._scenes.size() - (engine._persistent != nullptr ? 1 : 0);
}

Scene& SceneManager::GetSceneAt(std::size_t index) {
    Engine& engine = Engine::Current();
    std::size_t seen = 0;
    for (auto& scene : engine._scenes) {
        if (scene.get() == engine._persistent) {
            continue;
        }
        if (seen++ == index) {
            return *scene;
        }
    }
    throw std::out_of_range("scene index out of range");
}

Scene* SceneManager::GetActiveScene() {
    Engine& engine = Engine::Current();
    if (engine._building != nullptr) {
        return engine._building;
    }
    if (engine._active == nullptr) {
        // Objects made with no scene loaded (tools, tests) go to an untitled scene.
        auto scene = std::make_unique<Scene>(kUntitledIndex, "Untitled");
        scene->_loaded = true;
        engine._active = scene.get();
        engine._scenes.push_back(std::move(scene));
    }
    return engine._active;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    Engine& engine = Engine::Current();
    GameObject* root = &object;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    Scene& persistent = engine.PersistentScene();
    if (root->_scene == &persistent) {
        return;
    }
    auto& from = root->_scene->_roots;
    auto it =
        std::find_if(from.begin(), from.end(), [root](const auto& p) { return p.get() == root; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    persistent._roots.push_back(std::move(owned));
    root->SetScene(&persistent);
}

}  // namespace engine
