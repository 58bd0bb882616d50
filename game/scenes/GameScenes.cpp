#include "game/scenes/GameScenes.h"

#include <array>

#include "engine/core/SceneManager.h"
#include "game/scenes/DevScenes.h"
#include "game/scenes/FrameScenes.h"

namespace game {
namespace {

constexpr std::array kScenes = {
    GameScene{SceneBuildIndex::BootScene, "BootScene", BuildBootScene},
    GameScene{SceneBuildIndex::LoadingScene, "LoadingScene",
              [](engine::Scene& scene, int) { BuildLoadingScene(scene); }},
    GameScene{SceneBuildIndex::SetupScene, "SetupScene",
              [](engine::Scene& scene, int) { BuildSetupScene(scene); }},
    GameScene{SceneBuildIndex::TitleScene, "TitleScene",
              [](engine::Scene& scene, int) { BuildTitleScene(scene); }},
    GameScene{SceneBuildIndex::InGameScene, "InGameScene",
              [](engine::Scene& scene, int) { BuildInGameScene(scene); }},
    GameScene{DevSceneBuildIndex::UiGalleryScene, "UiGalleryScene",
              [](engine::Scene& scene, int) { BuildUiGalleryScene(scene); }},
};

}  // namespace

std::span<const GameScene> GameSceneList() {
    return kScenes;
}

void RegisterGameScenes(int firstScene) {
    for (const GameScene& scene : kScenes) {
        engine::SceneManager::RegisterScene(
            scene.buildIndex, scene.name,
            [build = scene.build, firstScene](engine::Scene& s) { build(s, firstScene); });
    }
}

}  // namespace game
