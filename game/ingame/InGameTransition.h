#pragma once

#include "game/frame/SceneTransitionBase.h"

namespace game {

// The in-game scene's entry: ignores the argument and starts the run.
class InGameTransition : public SceneTransitionBase {
public:
    void Initialize(SceneArgument argumentBase) override;
};

}  // namespace game
