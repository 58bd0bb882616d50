#pragma once

#include "game/frame/SceneTransitionBase.h"

namespace game {

// The title scene's entry: ignores the argument and starts the title manager.
class TitleTransition : public SceneTransitionBase {
public:
    void Initialize(SceneArgument argumentBase) override;
};

}  // namespace game
