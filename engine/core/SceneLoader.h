#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Lifecycle;

// The loaded scenes and the scene registry: requested loads and unloads wait for the end of the
// frame (ProcessLoads), where replaced scenes are torn down and new ones built inside one
// lifecycle batch. The engine owns one; SceneManager is its static face.
class SceneLoader {
public:
    explicit SceneLoader(Lifecycle& lifecycle);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    void Register(int buildIndex, std::string name, SceneManager::Builder builder);
    bool Has(int buildIndex) const { return _registry.contains(buildIndex); }
    // nullptr (and a log line) for a build index that is not registered.
    std::shared_ptr<AsyncOperation> RequestLoad(int buildIndex, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> RequestUnload(Scene& scene);
    // The end of the frame: carries out the requests, in order, up to a held-back load.
    void ProcessLoads();
    // True while a load waits or a scene was activated in this frame.
    bool IsLoading() const;
    // Tears down every scene at once (with OnDisable / OnDestroy); requests are dropped.
    void UnloadEverything();

    std::size_t SceneCount() const;  // the persistent scene not counted
    Scene& SceneAt(std::size_t index);
    // Where new roots go: the scene being built, else the last activated (an untitled one when
    // none is loaded).
    Scene& ActiveScene();
    void DontDestroyOnLoad(GameObject& object);

    // Every loaded scene's objects, the persistent scene first; `visit` returns false to stop.
    template <class F>
    void VisitLoadedObjects(bool includeInactive, F&& visit) const {
        for (const auto& scene : _scenes) {
            if (!scene->VisitObjects(includeInactive, visit)) {
                return;
            }
        }
    }

private:
    struct Entry {
        int buildIndex = 0;
        std::string name;
        SceneManager::Builder builder;
    };
    struct PendingLoad {
        int buildIndex;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        std::uint64_t unloadSerial;  // the scene to unload (its serial), 0 for a load
    };
    void Activate(PendingLoad& load);
    void Unload(Scene& scene);
    Scene& PersistentScene();

    Lifecycle& _lifecycle;
    std::vector<std::unique_ptr<Scene>> _scenes;  // load order; the persistent scene first
    Scene* _persistent = nullptr;
    Scene* _active = nullptr;
    Scene* _building = nullptr;
    std::unordered_map<int, Entry> _registry;
    std::vector<PendingLoad> _pendingLoads;
    std::uint64_t _lastActivationFrame = 0;
};

}  // namespace engine
