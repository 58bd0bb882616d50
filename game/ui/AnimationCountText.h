#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace game {

// A label that shows a whole number and counts it up (or down) to a new value over a time of
// scaled game time, linearly. One count runs at a time: a new one starts from the value last shown.
class AnimationCountText : public engine::Component {
public:
    // Shows `value` and counts on from it.
    void Initialize(std::int64_t value);
    // Shows `value` in plain decimal; the value counted from stays as it is.
    void SetText(std::int64_t value);
    // Counts from the value shown now to `afterValue` over `time` seconds (at once for 0 or less).
    void StartCountUp(std::int64_t afterValue, float time);

    std::int64_t GetValue() const { return _value; }

    // Scene content.
    engine::Ref<engine::Text> _text;

private:
    engine::Routine CountUpRoutine(std::int64_t afterValue, float time);

    std::int64_t _value = 0;
    engine::RoutineHandle _countRoutine;
};

// The value shown after `fraction` (0 to 1) of a count from `before` to `afterValue`: the
// difference scaled in single precision and truncated toward zero, so a count never passes its
// target and a count down stays on the start side.
std::int64_t CountValueAt(std::int64_t before, std::int64_t afterValue, float fraction);

}  // namespace game
