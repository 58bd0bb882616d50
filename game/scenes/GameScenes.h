#pragma once

#include "game/frame/SceneBuildIndex.h"

namespace game {

// Registers the builders of every scene of the game with the scene manager. The set-up scene hands
// over to `firstScene` (--scene on the command line).
void RegisterGameScenes(int firstScene = SceneBuildIndex::TitleScene);

}  // namespace game
