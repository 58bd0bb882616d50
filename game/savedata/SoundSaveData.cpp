/*
 * Stores the mute switch as an integer, 1 or 0, and reads any nonzero value as muted.
 */
#include "game/savedata/SoundSaveData.h"

#include "engine/platform/PreferenceStore.h"

namespace game {

void SoundSaveData::SaveMute(bool mute) {
    engine::PreferenceStore::SetInt(KeyMute, mute ? 1 : 0);
}

bool SoundSaveData::LoadMute() {
    return engine::PreferenceStore::GetInt(KeyMute, 0) != 0;
}

}  // namespace game
