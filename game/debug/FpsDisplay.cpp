/*
 * Counts Update calls and, once the interval has passed, shows count divided by elapsed time: 30
 * frames in 0.5 s give 60.
 */
#include "game/debug/FpsDisplay.h"

#include "engine/core/Time.h"
#include "engine/text/Numbers.h"
#include "engine/ui/Text.h"

namespace game {

void FpsDisplay::Update() {
    ++_flameCount;
    const auto now = static_cast<float>(engine::Time::RealtimeSinceStartup());
    const float elapsed = now - _previewTime;
    // The second test prevents a division by zero when the interval is 0.
    if (elapsed < _intervalTime || elapsed <= 0.0f) {
        return;
    }
    if (_fpsText) {
        _fpsText->SetText(engine::FormatFloat(static_cast<float>(_flameCount) / elapsed));
    }
    _flameCount = 0;
    _previewTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
}

}  // namespace game
