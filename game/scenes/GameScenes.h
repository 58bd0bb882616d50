#pragma once

#include <span>

#include "engine/core/Scene.h"
#include "game/frame/SceneBuildIndex.h"

namespace game {

// One scene of the game: its build index, its name and the builder of its objects (told which
// scene the set-up scene hands over to).
struct GameScene {
    int buildIndex;
    const char* name;
    void (*build)(engine::Scene& scene, int firstScene);
};

// Every scene of the game, in build-index order.
std::span<const GameScene> GameSceneList();

// Registers the builders of every scene of the game with the scene manager. The set-up scene hands
// over to `firstScene` (--scene on the command line).
void RegisterGameScenes(int firstScene = SceneBuildIndex::TitleScene);

}  // namespace game
