#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

// The set-up scene's component: keeps the second service root, loads the master data and asks the
// transition manager for the title scene.
class SetupManager : public engine::Component {
public:
    void Start() override;

    // Whether a start-up of this process stopped on the error screen (the exit status says so).
    static bool StartupFailed();

    // Scene content: a root whose services live for the whole run.
    engine::Ref<engine::GameObject> _dontDestroyObject;

private:
    // Broken packaged data stops the start-up; the player sees why instead of a black screen.
    engine::Routine ShowStartupErrorRoutine(std::string message);
};

}  // namespace game
