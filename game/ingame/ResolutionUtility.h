#pragma once

#include "engine/core/Vector.h"

namespace game {

// Measures screen distances in the pixels of the 540 x 960 reference canvas, so the same gesture
// means the same on every screen.
class ResolutionUtility {
public:
    static constexpr float CanvasWidth = 540.0f;
    static constexpr float CanvasHeight = 960.0f;

    // (540 / screen width, 960 / screen height), taken from the screen size on first use and
    // kept for the rest of the process.
    static engine::Vector2 AspectCorrectionValue();
    // The distance between two screen points with each axis scaled to the reference.
    static float GetCorrectedDistance(engine::Vector2 positionA, engine::Vector2 positionB);

    // Forgets the stored correction, as a new process would (the engine's state reset).
    static void ResetAspectCorrectionValue() { _aspectCorrectionValue = {}; }

private:
    static inline engine::Vector2 _aspectCorrectionValue;
};

}  // namespace game
