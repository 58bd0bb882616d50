/*
 * Each static call looks up the scene loader of Engine::Current() anew and forwards to it, so
 * nothing is kept here and a call reaches whichever engine is current at that moment.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"

namespace engine {

// The static face of the current engine's scene loader.

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder builder) {
    Engine::Current().GetScenes().Register(buildIndex, std::move(name), std::move(builder));
}

bool SceneManager::HasScene(int buildIndex) {
    return Engine::Current().GetScenes().Has(buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Engine::Current().GetScenes().RequestLoad(buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    return Engine::Current().GetScenes().RequestUnload(scene);
}

std::size_t SceneManager::SceneCount() {
    return Engine::Current().GetScenes().SceneCount();
}

Scene& SceneManager::GetSceneAt(std::size_t index) {
    return Engine::Current().GetScenes().SceneAt(index);
}

// The loader hands back a reference, so this pointer is never null: with no scene loaded it points
// to the untitled one that ActiveScene() gives.
Scene* SceneManager::GetActiveScene() {
    return &Engine::Current().GetScenes().ActiveScene();
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    Engine::Current().GetScenes().DontDestroyOnLoad(object);
}

}  // namespace engine
