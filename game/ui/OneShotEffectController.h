#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
}

namespace game {

// An effect made for one showing: Show() plays its animator's "Show" state once through and then
// destroys the effect's object.
class OneShotEffectController : public engine::Component {
public:
    static constexpr const char* ShowStateName = "Show";

    virtual void Show();

    // Scene content.
    engine::Ref<engine::Animator> _mainAnimator;

protected:
    // The show sequence; a derived effect may replace it.
    virtual engine::Routine ShowRoutine();
};

}  // namespace game
