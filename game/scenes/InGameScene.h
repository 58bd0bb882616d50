#pragma once

namespace engine {
class Camera;
}

namespace game {

class PlayerController;

// Parts of the in-game scene that the stage tools build too, so that they simulate exactly what
// the player plays.
// The main camera with its size updater and the "CameraArea" that moves with it.
engine::Camera& BuildInGameCamera();
// The climber: body, contact areas, sprite, animator and effects.
PlayerController& BuildClimber();

}  // namespace game
