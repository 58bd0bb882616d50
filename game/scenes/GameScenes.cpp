#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/scenes/DevScenes.h"
#include "game/scenes/FrameScenes.h"

namespace game {

void RegisterGameScenes(int firstScene) {
    engine::SceneManager::RegisterScene(
        SceneBuildIndex::BootScene, "BootScene",
        [firstScene](engine::Scene& scene) { BuildBootScene(scene, firstScene); });
    engine::SceneManager::RegisterScene(SceneBuildIndex::LoadingScene, "LoadingScene",
                                        BuildLoadingScene);
    engine::SceneManager::RegisterScene(SceneBuildIndex::SetupScene, "SetupScene", BuildSetupScene);
    engine::SceneManager::RegisterScene(SceneBuildIndex::TitleScene, "TitleScene", BuildTitleScene);
    engine::SceneManager::RegisterScene(DevSceneBuildIndex::UiGalleryScene, "UiGalleryScene",
                                        BuildUiGalleryScene);
}

}  // namespace game
