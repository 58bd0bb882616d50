/*
 * Needs the full Animator type, which the header only forward-declares, for the lookup by type.
 */
#include "game/ui/SyncAnimatorElement.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game {

engine::Animator* SyncAnimatorElement::GetAnimator() const {
    return GetGameObject().GetComponent<engine::Animator>();
}

}  // namespace game
