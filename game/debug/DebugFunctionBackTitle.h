#pragma once

#include "game/debug/DebugFunctionBase.h"

namespace game {

// Loads the title scene at once, with no fade.
class DebugFunctionBackTitle : public DebugFunctionBase {
public:
    void OnClickButton();
};

}  // namespace game
