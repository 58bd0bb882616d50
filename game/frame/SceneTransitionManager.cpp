#include "game/frame/SceneTransitionManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/frame/DialogManager.h"

namespace game {

void SceneTransitionManager::Load(int sceneBuildIndex, SceneArgument argumentBase) {
    StartRoutine(LoadRoutine(sceneBuildIndex, std::move(argumentBase)));
}

engine::Routine SceneTransitionManager::LoadRoutine(int sceneBuildIndex,
                                                    SceneArgument argumentBase) {
    if (_isLoading) {
        engine::Log::Error("already loading");
        co_return;
    }
    _isLoading = true;

    if (DialogManager* dialogs = DialogManager::Instance()) {
        dialogs->RemoveAll();
    }

    auto operation =
        engine::SceneManager::LoadSceneAsync(sceneBuildIndex, engine::LoadSceneMode::Single);
    if (!operation) {
        // No such scene in the build (the scene manager has said so): nothing was loaded, so the
        // game stays where it is and may load again.
        _isLoading = false;
        co_return;
    }
    co_await *operation;

    _currentSceneTransition = engine::FindObjectOfType<SceneTransitionBase>();
    if (!_currentSceneTransition) {
        // Stays loading: every later load is refused.
        engine::Log::Error("SceneManager not found");
        co_return;
    }
    _currentSceneTransition->Initialize(std::move(argumentBase));
    _isLoading = false;
}

}  // namespace game
