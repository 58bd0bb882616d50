#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/debug/DebugFunctionBase.h"

namespace engine {
class Text;
}

namespace game {

// Steps the ad manager's mode (Active, InActive, Active, ...) and shows it: "ON" in green for
// Active, "OFF" in red for InActive. Opening the panel shows the mode the manager has now.
class DebugFunctionSwitchAdvertisingMode : public DebugFunctionBase {
public:
    void OnEnable() override;
    void OnClick();

    // Scene content.
    engine::Ref<engine::Text> _valueText;

private:
    void RefreshLabel();

    std::int32_t _currentIndex = 0;
};

}  // namespace game
