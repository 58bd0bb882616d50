#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

// Keeps a routine waiting while the animator's current state on the layer is still the one that
// was current when the wait was made and has not yet played once through (normalised time below
// 1). A state requested in the same frame takes over only at the animator's next update, so
// callers wait one frame after Play before making this.
class WaitForAnimation : public engine::CustomWait {
public:
    WaitForAnimation(engine::Animator& animator, int layerNo);

    bool KeepWaiting() override;

private:
    engine::Ref<engine::Animator> m_animator;
    int m_lastStateHash = 0;
    int m_layerNo = 0;
};

}  // namespace game
