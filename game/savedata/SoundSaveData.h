#pragma once

#include <string_view>

namespace game {

// The player's sound switch on the title: whether music and effects are muted. Kept in the
// preference store so that the next launch starts as the player left it.
class SoundSaveData {
public:
    static constexpr std::string_view KeyMute = "sound_mute";

    static void SaveMute(bool mute);
    static bool LoadMute();  // false when missing
};

}  // namespace game
