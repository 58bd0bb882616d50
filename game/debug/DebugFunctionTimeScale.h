#pragma once

#include "engine/core/Ref.h"
#include "game/debug/DebugFunctionBase.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

// Sets the game speed (the engine's time scale) from a slider and shows the value.
class DebugFunctionTimeScale : public DebugFunctionBase {
public:
    void OnValueChanged();

    // Scene content.
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Text> _valueText;
};

}  // namespace game
