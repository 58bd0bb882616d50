#pragma once

namespace game {

// The player's sound and vibration choices from the settings file: "audio.musicVolume" and
// "audio.soundVolume" (0-1, scaling every music and effect volume) and "audio.vibration" (on or
// off). A volume outside 0-1 is reported with the file and key, and the default of 1 is used.
struct AudioSettings {
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
    bool vibration = true;

    static AudioSettings Read();
    static bool VibrationEnabled();
};

}  // namespace game
