#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace game {

// Owns the developer panel and the switch button that shows and hides it. A normal run removes
// the manager's object, panel and all, the moment it is created; the scene set-up keeps it only
// for a development run (--debug-panel or the "debug.panel" setting), and then the manager
// initialises every function under the panel once.
class DebugFunctionManager : public engine::Component {
public:
    void Awake() override;
    void Start() override;
    void OnClickSwitchButton();

    // Scene content.
    engine::Ref<engine::GameObject> _debugRootObject;
    engine::Ref<engine::Image> _switchButtonImage;
    bool _keepPanel = false;
};

}  // namespace game
