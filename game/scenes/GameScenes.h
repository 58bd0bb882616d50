#pragma once

namespace game {

// Registers the builders of every scene of the game with the scene manager.
void RegisterGameScenes();

}  // namespace game
