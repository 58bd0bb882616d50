#include "game/audio/CommonVibrator.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "game/audio/AudioSettings.h"
#include "game/audio/VibrationAndroid.h"

namespace game {
namespace {

// The game time it is measured in starts again with each engine (see ProcessState.h).
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessStateReset([] { CommonVibrator::_lastTime = 0.0; });

}  // namespace

void CommonVibrator::OneShot() {
    if (!AudioSettings::VibrationEnabled()) {
        return;
    }
    const double t = engine::Time::CurrentTime();
    if (t < _lastTime + IntervalTime) {
        return;
    }
    _lastTime = t;
    VibrationAndroid::Instance().CreateOneShot(80);
}

}  // namespace game
