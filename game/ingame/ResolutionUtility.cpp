/*
 * Scales screen points to the reference canvas before measuring between them, with the scale
 * worked out once and cached.
 */
#include "game/ingame/ResolutionUtility.h"

#include "engine/core/Screen.h"

namespace game {

engine::Vector2 ResolutionUtility::AspectCorrectionValue() {
    // A zero vector marks the scale as not yet computed. A 1080 x 1920 screen gives (0.5, 0.5), so
    // 100 pixels there measure 50.
    if (_aspectCorrectionValue == engine::Vector2{}) {
        _aspectCorrectionValue = {CanvasWidth / static_cast<float>(engine::Screen::Width()),
                                  CanvasHeight / static_cast<float>(engine::Screen::Height())};
    }
    return _aspectCorrectionValue;
}

float ResolutionUtility::GetCorrectedDistance(engine::Vector2 positionA,
                                              engine::Vector2 positionB) {
    const engine::Vector2 correction = AspectCorrectionValue();
    const engine::Vector2 a{positionA.x * correction.x, positionA.y * correction.y};
    const engine::Vector2 b{positionB.x * correction.x, positionB.y * correction.y};
    return (a - b).Magnitude();
}

}  // namespace game
