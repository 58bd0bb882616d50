#pragma once

#include "engine/core/Routine.h"
#include "game/frame/SceneTransitionBase.h"
#include "game/frame/SingletonComponent.h"

namespace game {

// The result scene's argument (it carries nothing).
class ResultSceneArgument : public SceneArgumentBase {};

// The result scene's manager: fades the scene in, and its one button goes back to the title.
class ResultManager : public SingletonComponent<ResultManager> {
public:
    void Initialize(std::shared_ptr<ResultSceneArgument> sceneArg);
    void OnClickGoTitleButton();

private:
    friend class ResultTransition;
    engine::Routine InitializeRoutine();
    engine::Routine GoTitleRoutine();
};

// The result scene's entry.
class ResultTransition : public SceneTransitionBase {
public:
    void Initialize(SceneArgument argumentBase) override;
};

}  // namespace game
