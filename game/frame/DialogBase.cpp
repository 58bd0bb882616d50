#include "game/frame/DialogBase.h"

#include "engine/anim/Animator.h"

namespace game {

void DialogBase::Show() {
    if (engine::Animator* animator = _animator.Get()) {
        animator->Play("Show");  // on whichever layer holds it; a playing state is not restarted
    }
}

}  // namespace game
