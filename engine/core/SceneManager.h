#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

// An asynchronous scene load or unload, observed once per frame. A load reports progress up to
// 0.9 while its activation is held back, then 1.0 when the scene has been activated.
class AsyncOperation : public CustomWait {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    // Awaiting the operation waits until it is done: the waiting routine goes on in the frame after
    // the activation, in the routine phase (the new scene has had its first Start and Update).
    bool KeepWaiting() override { return !_done; }

private:
    friend class SceneLoader;
    float _progress = 0.0f;
    bool _done = false;
    bool _allowActivation = true;
};

// The scene registry and the loaded scenes. Scenes are registered by build index with a builder
// that makes their objects; loads happen at the end of the frame (and unload the replaced scenes
// there too, with OnDisable and OnDestroy for every object).
class SceneManager {
public:
    using Builder = std::function<void(Scene& scene)>;

    static void RegisterScene(int buildIndex, std::string name, Builder builder);
    static bool HasScene(int buildIndex);

    // Returns nullptr (and logs) for an unknown build index. Loads run one after another, in the
    // order they were requested; a held-back load holds those behind it.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);

    static std::size_t SceneCount();  // loaded scenes, the persistent one not counted
    static Scene& GetSceneAt(std::size_t index);
    // The scene new root objects go to: the one being built, else the last one activated.
    static Scene* GetActiveScene();
    // The hidden scene that keeps objects across single loads.
    static void DontDestroyOnLoad(GameObject& object);
};

}  // namespace engine
