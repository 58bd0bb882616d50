#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/frame/SceneBuildIndex.h"

namespace game {

void RegisterGameScenes() {
    engine::SceneManager::RegisterScene(SceneBuildIndex::BootScene, "BootScene",
                                        [](engine::Scene&) {});
}

}  // namespace game
