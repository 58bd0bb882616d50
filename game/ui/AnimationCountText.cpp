/*
 * Moves a number label from one value to another in per-frame steps. StartCountUp replaces the
 * running routine, the routine asks CountValueAt for the value at the elapsed fraction, and _value
 * keeps each result as the start of the next count.
 */
#include "game/ui/AnimationCountText.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace game {

std::int64_t CountValueAt(std::int64_t before, std::int64_t afterValue, float fraction) {
    // The negated test also sends a NaN fraction here.
    if (!(fraction > 0.0f)) {
        return before;
    }
    if (fraction >= 1.0f) {
        return afterValue;
    }
    // The distance in unsigned arithmetic, exact even where the signed difference would overflow.
    const bool up = afterValue >= before;
    const std::uint64_t span =
        up ? static_cast<std::uint64_t>(afterValue) - static_cast<std::uint64_t>(before)
           : static_cast<std::uint64_t>(before) - static_cast<std::uint64_t>(afterValue);
    const float spanF = static_cast<float>(span);
    const float part = fraction * spanF;
    // Counting from 10 to 0 at fraction 0.25 gives span 10, part 2.5, step 2 and the result 8.
    const std::uint64_t step = part >= spanF ? span : static_cast<std::uint64_t>(part);
    const std::uint64_t from = static_cast<std::uint64_t>(before);
    // Unsigned wrap-around carries the sum across zero: -3 with a step of 5 gives 2.
    return static_cast<std::int64_t>(up ? from + step : from - step);
}

void AnimationCountText::Initialize(std::int64_t value) {
    _value = value;
    SetText(value);
}

void AnimationCountText::SetText(std::int64_t value) {
    if (engine::Text* text = _text.Get()) {
        text->SetText(std::to_string(value));
    }
}

void AnimationCountText::StartCountUp(std::int64_t afterValue, float time) {
    // Stopping the old routine first keeps two counts from writing _value in turn.
    StopRoutine(_countRoutine);
    _countRoutine = StartRoutine(CountUpRoutine(afterValue, time));
}

engine::Routine AnimationCountText::CountUpRoutine(std::int64_t afterValue, float time) {
    const std::int64_t before = _value;
    float elapsed = 0.0f;
    while (elapsed < time) {
        _value = CountValueAt(before, afterValue, elapsed / time);
        SetText(_value);
        elapsed += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    // The loop ends without showing the target, so the exact end value is set here.
    _value = afterValue;
    SetText(afterValue);
}

}  // namespace game
