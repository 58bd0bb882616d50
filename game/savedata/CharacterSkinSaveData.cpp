/*
 * Reads and writes the chosen skin as an integer entry and the owned skins as a serialised list.
 * AddDefaultData loads the list, adds the free skins of the master data, saves it, and then
 * settles the choice.
 */
#include "game/savedata/CharacterSkinSaveData.h"

#include <algorithm>

#include "engine/platform/PreferenceStore.h"
#include "game/masterdata/CharacterSkinMasterData.h"
#include "game/masterdata/MasterDataManager.h"
#include "game/savedata/DamagedValueGuard.h"
#include "game/savedata/ExtendedPrefs.h"

namespace game {

using engine::PreferenceStore;

void CharacterSkinSaveData::SaveSelectCharacterSkinId(std::int32_t characterSkinId) {
    PreferenceStore::SetInt(KeySelectCharacterSkinId, characterSkinId);
}

std::int32_t CharacterSkinSaveData::LoadSelectCharacterSkinId() {
    return PreferenceStore::GetInt(KeySelectCharacterSkinId, 0);
}

void CharacterSkinSaveData::SaveUserCharacterSkinIdList(
    const engine::IntList& characterSkinIdList) {
    ExtendedPrefs::SetList(KeyUserCharacterSkinIdList, characterSkinIdList);
}

engine::IntList CharacterSkinSaveData::LoadUserCharacterSkinIdList() {
    // A list that does not decode reads as empty, so the next AddDefaultData fills it again with
    // the free skins only.
    return ReadOrKeepAside(KeyUserCharacterSkinIdList, engine::IntList{}, [] {
        return ExtendedPrefs::GetList<std::int32_t>(KeyUserCharacterSkinIdList);
    });
}

void CharacterSkinSaveData::AddDefaultData() {
    engine::IntList owned = LoadUserCharacterSkinIdList();
    const engine::IntList asLoaded = owned;
    for (const auto& skin : MasterDataManager::GetData<CharacterSkinMasterData>()) {
        // Judged against the list as loaded: a free id listed twice in the master data is added
        // twice.
        if (skin->Price() == 0 && !asLoaded.Contains(skin->Id())) {
            owned.Add(skin->Id());
        }
    }
    SaveUserCharacterSkinIdList(owned);
    // A choice other than 0 is kept, even when its id is not in the owned list.
    if (LoadSelectCharacterSkinId() != 0) {
        return;
    }
    // An empty list has no smallest element to dereference, hence the 0. Owned ids 7, 3 and 5
    // choose 3.
    const std::int32_t smallest =
        owned.Count() == 0 ? 0 : *std::min_element(owned.begin(), owned.end());
    SaveSelectCharacterSkinId(smallest);
}

}  // namespace game
