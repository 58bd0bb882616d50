/*
 * Remembers the layer's state hash at construction and compares it on each poll, ending on a
 * change of state.
 */
#include "game/frame/WaitForAnimation.h"

namespace game {

WaitForAnimation::WaitForAnimation(engine::Animator& animator, int layerNo)
    : m_animator(animator),
      m_lastStateHash(animator.GetCurrentAnimatorStateInfo(layerNo).fullPathHash),
      m_layerNo(layerNo) {}

bool WaitForAnimation::KeepWaiting() {
    const engine::Animator* animator = m_animator.Get();
    if (animator == nullptr) {
        return false;  // the animator was destroyed: nothing is left to wait for
    }
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(m_layerNo);
    // In the same state, a time of 0.4 keeps waiting and 1.0 ends the wait; another state ends it
    // at any time.
    return info.fullPathHash == m_lastStateHash && info.normalizedTime < 1.0f;
}

}  // namespace game
