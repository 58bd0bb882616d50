/*
 * Asks the transition manager for the title scene when clicked, and does nothing if there is no
 * manager.
 */
#include "game/debug/DebugFunctionBackTitle.h"

#include "game/frame/SceneBuildIndex.h"
#include "game/frame/SceneTransitionManager.h"

namespace game {

void DebugFunctionBackTitle::OnClickButton() {
    if (SceneTransitionManager* transitions = SceneTransitionManager::Instance()) {
        transitions->Load(SceneBuildIndex::TitleScene, nullptr);
    }
}

}  // namespace game
