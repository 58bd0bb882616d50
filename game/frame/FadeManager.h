#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "game/frame/SingletonComponent.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace game {

// Plays the full-screen cover in ("In": the cover goes away) or out ("Out": the cover comes up and
// stays up until "In" plays, so a scene load happens behind it).
class FadeManager : public SingletonComponent<FadeManager> {
public:
    static constexpr const char* FadeInStateName = "In";
    static constexpr const char* FadeOutStateName = "Out";

    // One fade of `sec` seconds in `color`; ends when the animation has played through.
    engine::Routine PlayFadeAnimationRoutine(bool isFadeIn, engine::Color color, float sec);

    // How many fades in have played through (tools wait for a scene to be shown).
    int CompletedFadeIns() const { return _completedFadeIns; }

    // Scene content.
    engine::Ref<engine::Image> _fadeImage;
    engine::Ref<engine::Animator> _fadeAnimator;

private:
    int _completedFadeIns = 0;
};

}  // namespace game
