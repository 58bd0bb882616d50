#pragma once

#include "engine/core/Ref.h"
#include "game/debug/DebugFunctionBase.h"

namespace engine {
class Text;
}

namespace game {

// Switches the engine's collider outlines (its debug views, also on F3) and shows whether they
// are on: "ON" in green, "OFF" in red. The label follows F3 while the panel is open.
class DebugFunctionColliderOutline : public DebugFunctionBase {
public:
    void OnEnable() override;
    void Update() override;
    void OnClick();

    // Scene content.
    engine::Ref<engine::Text> _valueText;

private:
    void RefreshLabel(bool on);

    bool _shown = false;
};

}  // namespace game
