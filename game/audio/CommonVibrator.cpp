#include "game/audio/CommonVibrator.h"

#include "engine/core/Time.h"
#include "game/audio/AudioSettings.h"
#include "game/audio/VibrationAndroid.h"

namespace game {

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
