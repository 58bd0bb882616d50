#include "game/frame/SetupManager.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/frame/LoadingManager.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/frame/SceneTransitionManager.h"
#include "game/frame/StartupOptions.h"
#include "game/masterdata/MasterDataManager.h"

namespace game {

void SetupManager::Start() {
    if (engine::GameObject* keep = _dontDestroyObject.Get()) {
        engine::SceneManager::DontDestroyOnLoad(*keep);
    }
    try {
        MasterDataManager::Initialize();
    } catch (const std::exception& e) {
        // Start-up stops here: the title scene is never requested.
        engine::Log::Exception(std::current_exception(), "SetupManager.Start");
        Component::StartRoutine(ShowStartupErrorRoutine(e.what()));
        return;
    }
    const StartupOptions* options = StartupOptions::Instance();
    const int firstScene =
        options != nullptr ? options->GetFirstScene() : int{SceneBuildIndex::TitleScene};
    if (SceneTransitionManager* transitions = SceneTransitionManager::Instance()) {
        transitions->StartRoutine(transitions->LoadRoutine(firstScene, nullptr));
    }
}

engine::Routine SetupManager::ShowStartupErrorRoutine(std::string message) {
    if (auto loading = engine::SceneManager::LoadSceneAsync(SceneBuildIndex::LoadingScene,
                                                            engine::LoadSceneMode::Additive)) {
        co_await *loading;
    }
    if (LoadingManager* loadingManager = engine::FindObjectOfType<LoadingManager>()) {
        loadingManager->ShowError(message);
    }
}

}  // namespace game
