/*
 * Passes flushing and wiping straight on to the preference store, keeping no state here.
 */
#include "game/savedata/SaveDataManager.h"

#include "engine/platform/PreferenceStore.h"

namespace game {

void SaveDataManager::Save() {
    engine::PreferenceStore::Save();
}

void SaveDataManager::DeleteAll() {
    engine::PreferenceStore::DeleteAll();
}

}  // namespace game
