#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/frame/SceneTransitionBase.h"
#include "game/frame/SingletonComponent.h"

namespace game {

// Switches scenes after start-up: refuses a second load while one runs, removes every open dialog,
// loads the scene in single mode and hands the argument to the new scene's entry. It lives in an
// object kept for the whole run, so routines started on it span scene loads.
class SceneTransitionManager : public SingletonComponent<SceneTransitionManager> {
public:
    // Starts LoadRoutine on this manager and returns at once.
    void Load(int sceneBuildIndex, SceneArgument argumentBase);
    // The load itself; callers that start it themselves must start it on this manager.
    engine::Routine LoadRoutine(int sceneBuildIndex, SceneArgument argumentBase);

    bool IsLoading() const { return _isLoading; }
    SceneTransitionBase* CurrentSceneTransition() const { return _currentSceneTransition.Get(); }

private:
    engine::Ref<SceneTransitionBase> _currentSceneTransition;
    bool _isLoading = false;
};

}  // namespace game
