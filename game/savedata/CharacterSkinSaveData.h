#pragma once

#include <cstdint>
#include <string_view>

#include "engine/text/List.h"

namespace game {

// The owned skins and the chosen skin, with the rule that grants the free skins.
class CharacterSkinSaveData {
public:
    static constexpr std::string_view KeySelectCharacterSkinId = "select_character_skin_id";
    static constexpr std::string_view KeyUserCharacterSkinIdList = "user_character_skin_id_list";

    static void SaveSelectCharacterSkinId(std::int32_t characterSkinId);
    static std::int32_t LoadSelectCharacterSkinId();  // 0 (none chosen) when missing
    static void SaveUserCharacterSkinIdList(const engine::IntList& characterSkinIdList);
    // A fresh list on every call (empty when missing) that the caller may change and save back.
    static engine::IntList LoadUserCharacterSkinIdList();

    // Appends every free skin (price 0, in master order) not yet owned, saves the list, and
    // chooses the smallest owned id when none is chosen.
    static void AddDefaultData();
};

}  // namespace game
