/*
 * Hands the scene's start to the title manager, or does nothing without one.
 */
#include "game/title/TitleTransition.h"

#include "game/title/TitleManager.h"

namespace game {

void TitleTransition::Initialize(SceneArgument) {
    if (TitleManager* title = TitleManager::Instance()) {
        title->Initialize();
    }
}

}  // namespace game
