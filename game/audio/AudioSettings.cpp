/*
 * Builds a new AudioSettings from the engine's settings on every call and keeps nothing between
 * calls; the vibration switch has its own reader, so it can be checked without reading the
 * volumes.
 */
#include "game/audio/AudioSettings.h"

#include "engine/platform/Settings.h"

namespace game {

AudioSettings AudioSettings::Read() {
    using engine::Settings;
    AudioSettings settings;
    settings.musicVolume =
        static_cast<float>(Settings::GetNumberInRange("audio.musicVolume", 1.0, 0.0, 1.0));
    settings.soundVolume =
        static_cast<float>(Settings::GetNumberInRange("audio.soundVolume", 1.0, 0.0, 1.0));
    settings.vibration = VibrationEnabled();
    return settings;
}

bool AudioSettings::VibrationEnabled() {
    return engine::Settings::GetBool("audio.vibration", true);
}

}  // namespace game
