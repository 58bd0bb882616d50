/*
 * Copies the slider's value to the engine's time scale; a missing label does not stop that, a
 * missing slider does.
 */
#include "game/debug/DebugFunctionTimeScale.h"

#include "engine/core/Time.h"
#include "engine/text/Numbers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

void DebugFunctionTimeScale::OnValueChanged() {
    if (!_slider) {
        return;
    }
    const float value = _slider->GetValue();
    engine::Time::SetTimeScale(value);
    if (_valueText) {
        _valueText->SetText(engine::FormatFloat(value));
    }
}

}  // namespace game
