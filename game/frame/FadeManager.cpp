#include "game/frame/FadeManager.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "game/frame/WaitForAnimation.h"

namespace game {

engine::Routine FadeManager::PlayFadeAnimationRoutine(bool isFadeIn, engine::Color color,
                                                      float sec) {
    if (engine::Image* image = _fadeImage.Get()) {
        image->SetColor(color);
    }
    engine::Animator* animator = _fadeAnimator.Get();
    if (animator == nullptr) {
        co_return;
    }
    // The animations last one second at speed 1, so the speed makes `sec` the fade time. A fade
    // of no time (or less) is over at the animator's next update.
    constexpr float kInstantSpeed = 1000.0f;
    animator->SetSpeed(sec > 0.0f ? 1.0f / sec : kInstantSpeed);
    animator->SetEnabled(true);
    animator->Play(isFadeIn ? FadeInStateName : FadeOutStateName, 0, 0.0f);
    co_await engine::NextFrame{};  // the animator switches to the state at its next update
    if (_fadeAnimator) {
        co_await WaitForAnimation(*_fadeAnimator, 0);
    }
    if (isFadeIn) {
        ++_completedFadeIns;
    }
}

}  // namespace game
