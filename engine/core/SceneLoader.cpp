#include "engine/core/SceneLoader.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr int kPersistentIndex = -2;
constexpr int kUntitledIndex = -1;

}  // namespace

SceneLoader::SceneLoader(Lifecycle& lifecycle) : _lifecycle(lifecycle) {}

SceneLoader::~SceneLoader() = default;

void SceneLoader::Register(int buildIndex, std::string name, SceneManager::Builder builder) {
    _registry[buildIndex] = {buildIndex, std::move(name), std::move(builder)};
}

std::shared_ptr<AsyncOperation> SceneLoader::RequestLoad(int buildIndex, LoadSceneMode mode) {
    if (!Has(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    _pendingLoads.push_back({buildIndex, mode, op, 0});
    return op;
}

std::shared_ptr<AsyncOperation> SceneLoader::RequestUnload(Scene& scene) {
    auto op = std::make_shared<AsyncOperation>();
    _pendingLoads.push_back({scene.GetBuildIndex(), LoadSceneMode::Additive, op, scene._serial});
    return op;
}

bool SceneLoader::IsLoading() const {
    return !_pendingLoads.empty() || _lastActivationFrame == Time::FrameCount();
}

void SceneLoader::ProcessLoads() {
    while (!_pendingLoads.empty()) {
        PendingLoad load = _pendingLoads.front();
        if (load.unloadSerial != 0) {
            _pendingLoads.erase(_pendingLoads.begin());
            // The scene may have gone already (replaced by a single load before this request).
            auto target = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) {
                return s->_serial == load.unloadSerial;
            });
            if (target != _scenes.end()) {
                Unload(**target);
            }
            load.op->_progress = 1.0f;
            load.op->_done = true;
            continue;
        }
        // Reading the scene takes the frame in which it was requested; then it waits at 0.9 for
        // its activation to be allowed.
        if (load.op->_progress < 0.9f) {
            load.op->_progress = 0.9f;
        }
        if (!load.op->_allowActivation) {
            return;
        }
        _pendingLoads.erase(_pendingLoads.begin());
        Activate(load);
    }
}

void SceneLoader::Activate(PendingLoad& load) {
    _lastActivationFrame = Time::FrameCount();
    if (load.mode == LoadSceneMode::Single) {
        for (std::size_t i = _scenes.size(); i-- > 0;) {
            if (_scenes[i].get() != _persistent) {
                Unload(*_scenes[i]);
            }
        }
    }
    const Entry& entry = _registry.at(load.buildIndex);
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

void SceneLoader::Unload(Scene& scene) {
    scene._unloading = true;
    GameObject::NoteContactHearingChanged();  // its objects hear no more contacts
    // Tear down every root, then drop the scene. By slot, with the slots held still: roots that
    // hooks add on the way are torn down too.
    {
        const ObjectList::Walk walk(scene._roots);
        for (std::size_t i = 0; i < scene._roots.SlotCount(); ++i) {
            if (GameObject* root = scene._roots.Slot(i)) {
                _lifecycle.TearDown(*root);
                // A hook may have moved the root (under another object, or to another scene).
                std::unique_ptr<GameObject> dying = root->OwnerList().Take(*root);
            }
        }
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

void SceneLoader::UnloadEverything() {
    _pendingLoads.clear();
    while (!_scenes.empty()) {
        Unload(*_scenes.back());
    }
}

std::size_t SceneLoader::SceneCount() const {
    return _scenes.size() - (_persistent != nullptr ? 1 : 0);
}

Scene& SceneLoader::SceneAt(std::size_t index) {
    std::size_t seen = 0;
    for (auto& scene : _scenes) {
        if (scene.get() == _persistent) {
            continue;
        }
        if (seen++ == index) {
            return *scene;
        }
    }
    throw std::out_of_range("scene index out of range");
}

Scene& SceneLoader::ActiveScene() {
    if (_building != nullptr) {
        return *_building;
    }
    if (_active == nullptr) {
        // Objects made with no scene loaded (tools, tests) go to an untitled scene.
        auto scene = std::make_unique<Scene>(kUntitledIndex, "Untitled");
        scene->_loaded = true;
        _active = scene.get();
        _scenes.push_back(std::move(scene));
    }
    return *_active;
}

Scene& SceneLoader::PersistentScene() {
    if (_persistent == nullptr) {
        auto scene = std::make_unique<Scene>(kPersistentIndex, "DontDestroyOnLoad");
        scene->_loaded = true;
        _persistent = scene.get();
        _scenes.insert(_scenes.begin(), std::move(scene));
    }
    return *_persistent;
}

void SceneLoader::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    Scene& persistent = PersistentScene();
    if (root->_scene == &persistent) {
        return;
    }
    persistent._roots.Add(root->_scene->_roots.Take(*root));
    root->SetScene(&persistent);
}

}  // namespace engine
