/*
 * Runs the result scene's fades and the way back to the title. ResultTransition starts the opening
 * fade on the manager, and the button starts a routine that waits for its own fade to finish
 * before it loads the title scene. Without a fade manager the load starts at once.
 */
#include "game/result/ResultManager.h"

#include "engine/core/Vector.h"
#include "game/frame/FadeManager.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/frame/SceneTransitionManager.h"

namespace game {

void ResultManager::Initialize(std::shared_ptr<ResultSceneArgument>) {
    StartRoutine(InitializeRoutine());
}

void ResultManager::OnClickGoTitleButton() {
    StartRoutine(GoTitleRoutine());
}

engine::Routine ResultManager::InitializeRoutine() {
    if (FadeManager* fade = FadeManager::Instance()) {
        co_await fade->PlayFadeAnimationRoutine(true, engine::Color::Black(), 1.0f);
    }
}

engine::Routine ResultManager::GoTitleRoutine() {
    if (FadeManager* fade = FadeManager::Instance()) {
        co_await fade->PlayFadeAnimationRoutine(false, engine::Color::Black(), 1.0f);
    }
    // The transition manager outlives this scene, so the load runs on it.
    if (SceneTransitionManager* transitions = SceneTransitionManager::Instance()) {
        transitions->StartRoutine(transitions->LoadRoutine(SceneBuildIndex::TitleScene, nullptr));
    }
}

void ResultTransition::Initialize(SceneArgument argumentBase) {
    // The converted argument is dropped, since the fade takes nothing from it. The fade is started
    // on the manager, so it does not depend on this entry object.
    static_cast<void>(ConvertArg<ResultSceneArgument>(argumentBase));
    if (ResultManager* manager = ResultManager::Instance()) {
        manager->StartRoutine(manager->InitializeRoutine());
    }
}

}  // namespace game
