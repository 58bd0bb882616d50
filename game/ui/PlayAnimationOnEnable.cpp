/*
 * Plays the named state on layer 0 at each enable, through the animator found in Awake; without
 * one, nothing happens.
 */
#include "game/ui/PlayAnimationOnEnable.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game {

void PlayAnimationOnEnable::Awake() {
    _animator = GetGameObject().GetComponent<engine::Animator>();
}

void PlayAnimationOnEnable::OnEnable() {
    if (engine::Animator* animator = _animator.Get()) {
        animator->Play(_stateName, 0, _normalizedTime);
    }
}

}  // namespace game
