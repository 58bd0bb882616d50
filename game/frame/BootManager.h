#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

// The first code of the game: sets the engine options, keeps the service root, shows the loading
// scene on top and loads the set-up scene behind its progress bar.
class BootManager : public engine::Component {
public:
    void Start() override;

    // Scene content: the root whose services live for the whole run.
    engine::Ref<engine::GameObject> _dontDestroyObject;

private:
    engine::Routine StartRoutine();
};

}  // namespace game
