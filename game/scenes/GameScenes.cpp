/*
 * Keeps one table of the game's and the development scenes, each row with its build index, name
 * and builder, and either lends the table out as a span or registers each row with the scene
 * manager.
 */
#include "game/scenes/GameScenes.h"

#include <array>

#include "engine/core/SceneManager.h"
#include "game/scenes/DevScenes.h"
#include "game/scenes/FrameScenes.h"

namespace game {
namespace {

// BuildBootScene alone takes the startup choice, so its address fits the build field as it is. The
// other builders go through lambdas that drop the choice; these must stay without captures to
// convert to a plain function pointer.
constexpr std::array kScenes = {
    GameScene{SceneBuildIndex::BootScene, "BootScene", BuildBootScene},
    GameScene{SceneBuildIndex::LoadingScene, "LoadingScene",
              [](engine::Scene& scene, const StartupChoice&) { BuildLoadingScene(scene); }},
    GameScene{SceneBuildIndex::SetupScene, "SetupScene",
              [](engine::Scene& scene, const StartupChoice&) { BuildSetupScene(scene); }},
    GameScene{SceneBuildIndex::TitleScene, "TitleScene",
              [](engine::Scene& scene, const StartupChoice&) { BuildTitleScene(scene); }},
    GameScene{SceneBuildIndex::InGameScene, "InGameScene",
              [](engine::Scene& scene, const StartupChoice&) { BuildInGameScene(scene); }},
    GameScene{SceneBuildIndex::ResultScene, "ResultScene",
              [](engine::Scene& scene, const StartupChoice&) { BuildResultScene(scene); }},
    GameScene{DevSceneBuildIndex::UiGalleryScene, "UiGalleryScene",
              [](engine::Scene& scene, const StartupChoice&) { BuildUiGalleryScene(scene); }},
    GameScene{DevSceneBuildIndex::LogWindowDemoScene, "LogWindowDemoScene",
              [](engine::Scene& scene, const StartupChoice&) { BuildLogWindowDemoScene(scene); }},
    GameScene{DevSceneBuildIndex::ColliderViewScene, "ColliderViewScene",
              [](engine::Scene& scene, const StartupChoice&) { BuildColliderViewScene(scene); }},
};

}  // namespace

std::span<const GameScene> GameSceneList() {
    return kScenes;
}

void RegisterGameScenes(const StartupChoice& choice) {
    // Each registered closure owns a copy of the choice, since a builder can run after this call
    // returns and the default argument is a temporary that is gone by then.
    for (const GameScene& scene : kScenes) {
        engine::SceneManager::RegisterScene(
            scene.buildIndex, scene.name,
            [build = scene.build, choice](engine::Scene& s) { build(s, choice); });
    }
}

}  // namespace game
