#pragma once

#include "engine/core/Component.h"

namespace game {

// Base of the debug panel's functions; each binds its buttons or slider in the panel.
class DebugFunctionBase : public engine::Component {
public:
    // Set-up when the panel is kept (DebugFunctionManager calls it once, on its first frame).
    virtual void Initialize() {}
};

}  // namespace game
