#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Animator;
class Camera;
class Image;
class Text;
}  // namespace engine

namespace game {

class PlayerController;
class PullingActionController;

// The in-game scene's scenery and overlay: what the player sees around the climb.
namespace in_game_look {

inline constexpr engine::Color SkyColor{0.53f, 0.80f, 0.96f, 1.0f};

// The parts of the overlay that the run's components drive.
struct InGameUi {
    engine::Ref<engine::Text> pointText;
    engine::Ref<engine::Text> getPointText;
    engine::Ref<engine::Animator> getPointAnimator;
    engine::Ref<engine::Animator> tutorialAnimator;
    engine::Ref<engine::Animator> gameClearAnimator;
    engine::Ref<engine::Animator> cutInAnimator;
    engine::Ref<engine::Image> rightCutInImage;
    engine::Ref<engine::Image> leftCutInImage;
    engine::Ref<PullingActionController> pulling;
};

// The sky and the far scenery behind the stage, following the camera.
void BuildBackdrop(engine::Camera& camera);
// The overlay canvas: the touch surface with the aiming arrow, the point total and popup, the
// tutorial, the cut-ins and the clear banner.
InGameUi BuildInGameUi(engine::Camera& camera, PlayerController& player);

}  // namespace in_game_look
}  // namespace game
