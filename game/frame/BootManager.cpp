/*
 * Runs the start-up sequence as a routine: options first, then the loading scene, then the set-up
 * scene, whose progress is passed to the loading manager frame by frame.
 */
#include "game/frame/BootManager.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/frame/LoadingManager.h"
#include "game/frame/SceneBuildIndex.h"

namespace game {

void BootManager::Start() {
    // The qualifier is needed because this class's own StartRoutine hides the base method of that
    // name.
    Component::StartRoutine(StartRoutine());
}

engine::Routine BootManager::StartRoutine() {
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetMultiTouchEnabled(false);
    if (engine::GameObject* keep = _dontDestroyObject.Get()) {
        engine::SceneManager::DontDestroyOnLoad(*keep);
    }

    if (auto loading = engine::SceneManager::LoadSceneAsync(SceneBuildIndex::LoadingScene,
                                                            engine::LoadSceneMode::Additive)) {
        // Waiting lets the loading scene finish, so that the search below can find its
        // LoadingManager.
        co_await *loading;
    }
    engine::Ref<LoadingManager> loadingManager = engine::FindObjectOfType<LoadingManager>();

    auto setup = engine::SceneManager::LoadSceneAsync(SceneBuildIndex::SetupScene,
                                                      engine::LoadSceneMode::Single);
    if (!setup) {
        co_return;
    }
    // Holds the scene back so that the bar can be set to full before the switch; 0.9 counts as
    // loaded below.
    setup->SetAllowSceneActivation(false);
    while (true) {
        if (loadingManager) {
            loadingManager->UpdateProgress(setup->Progress());
        }
        if (setup->Progress() >= 0.9f) {
            if (loadingManager) {
                loadingManager->UpdateProgress(1.0f);
            }
            setup->SetAllowSceneActivation(true);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace game
