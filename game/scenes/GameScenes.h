#pragma once

#include <span>

#include "engine/core/Scene.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/frame/StartupOptions.h"

namespace game {

// One scene of the game: its build index, its name and the builder of its objects (told what the
// command line chose for the start).
struct GameScene {
    int buildIndex;
    const char* name;
    void (*build)(engine::Scene& scene, const StartupChoice& choice);
};

// Every scene of the game, in build-index order.
std::span<const GameScene> GameSceneList();

// Registers the builders of every scene of the game with the scene manager. The set-up scene hands
// over to the chosen first scene (--scene on the command line); the boot scene keeps the bot when
// one plays (--autoplay).
void RegisterGameScenes(const StartupChoice& choice = {});

}  // namespace game
