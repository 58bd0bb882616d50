#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/debug/DebugFunctionBase.h"

namespace game {

// Wipes every saved value in two taps, then loads the title scene with no fade. The first tap only
// reveals the confirming button; closing the panel in between arms the first button again.
class DebugFunctionDeleteSaveData : public DebugFunctionBase {
public:
    void OnClickFirst();
    void OnClickSecond();
    void OnDisable() override;

    // Scene content.
    engine::Ref<engine::GameObject> _firstButtonObject;
    engine::Ref<engine::GameObject> _secondButtonObject;
};

}  // namespace game
