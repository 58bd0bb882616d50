/*
 * Entering the scene moves its InGameManager to Setup; without a manager nothing happens.
 */
#include "game/ingame/InGameTransition.h"

#include "game/ingame/InGameManager.h"

namespace game {

void InGameTransition::Initialize(SceneArgument) {
    if (InGameManager* manager = InGameManager::Instance()) {
        manager->ChangeState(GameState::Setup);
    }
}

}  // namespace game
