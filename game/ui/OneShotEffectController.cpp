#include "game/ui/OneShotEffectController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/frame/WaitForAnimation.h"

namespace game {
namespace {

int ShowHash() {
    static const int hash = engine::Animator::StringToHash(OneShotEffectController::ShowStateName);
    return hash;
}

bool HasStateOnAnyLayer(const engine::Animator& animator) {
    for (int layer = 0; layer < animator.GetLayerCount(); ++layer) {
        if (animator.HasState(layer, ShowHash())) {
            return true;
        }
    }
    return false;
}

}  // namespace

void OneShotEffectController::Show() {
    StartRoutine(ShowRoutine());
}

engine::Routine OneShotEffectController::ShowRoutine() {
    if (engine::Animator* animator = _mainAnimator.Get()) {
        animator->Play(ShowStateName);
    }
    co_await engine::NextFrame{};
    // A request made after this frame's animator update (from LateUpdate, say) takes over one
    // frame later; the wait below must watch "Show", not the state before it.
    if (const engine::Animator* animator = _mainAnimator.Get();
        animator != nullptr && animator->HasState(0, ShowHash()) &&
        animator->GetCurrentStateInfo(0).shortNameHash != ShowHash()) {
        co_await engine::NextFrame{};
    }
    // Without an animator or a "Show" state (the animator reports the missing state) there is
    // nothing to wait for, and an effect must never stay on the screen.
    if (engine::Animator* animator = _mainAnimator.Get();
        animator != nullptr && HasStateOnAnyLayer(*animator)) {
        co_await WaitForAnimation(*animator, 0);
    }
    engine::Destroy(GetGameObject());
}

}  // namespace game
