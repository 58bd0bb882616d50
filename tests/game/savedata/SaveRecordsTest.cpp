/*
 * Checks how the save-data classes map values to store keys and what they return when a key is
 * missing or its text cannot be decoded. Values go in through one layer and are read back through
 * the other, so that a changed key or text format shows up. It also covers the granting of default
 * skins and the JSON form of store entries.
 */
#include <nlohmann/json.hpp>

#include "SaveDataFixture.h"
#include "game/savedata/CharacterSkinSaveData.h"
#include "game/savedata/ExtendedJsonUtility.h"
#include "game/savedata/GamePlayingData.h"
#include "game/savedata/SaveDataManager.h"
#include "game/savedata/SaveFile.h"
#include "game/savedata/StandardSaveData.h"

namespace game {
namespace {

using engine::PreferenceStore;

class SaveRecordsTest : public SaveDataTest {};

TEST_F(SaveRecordsTest, AFreshStoreHasTheReadDefaults) {
    EXPECT_EQ(StandardSaveData::LoadPoint(), 0);
    EXPECT_EQ(StandardSaveData::LoadStageId(), 1);
    EXPECT_EQ(CharacterSkinSaveData::LoadSelectCharacterSkinId(), 0);
    EXPECT_EQ(CharacterSkinSaveData::LoadUserCharacterSkinIdList().Count(), 0);
    EXPECT_EQ(StandardSaveData::LoadQuitDateTime(), engine::DateTime());
    EXPECT_EQ(StandardSaveData::LoadOfflineElapsedTime(), engine::TimeSpan());
    EXPECT_EQ(GamePlayingData::InGamePlayCount, 0);
    EXPECT_EQ(GamePlayingData::MusicSelectScrollPositionY, 0.0f);
}

TEST_F(SaveRecordsTest, ValuesAreStoredUnderTheirKeys) {
    StandardSaveData::SavePoint(120);
    StandardSaveData::SaveStageId(4);
    // Day and month differ so that their order shows: January 2 is stored month first, as
    // "01/02/2026".
    StandardSaveData::SaveQuitDateTime(engine::DateTime(2026, 1, 2, 3, 4, 5));
    StandardSaveData::SaveOfflineElapsedTime(engine::TimeSpan::FromMinutes(90));
    CharacterSkinSaveData::SaveSelectCharacterSkinId(3);
    EXPECT_EQ(PreferenceStore::GetInt("point"), 120);
    EXPECT_EQ(PreferenceStore::GetInt("stage_id"), 4);
    EXPECT_EQ(PreferenceStore::GetInt("select_character_skin_id"), 3);
    EXPECT_EQ(PreferenceStore::GetString("quit_date_time"), "01/02/2026 03:04:05");
    EXPECT_EQ(PreferenceStore::GetString("offline_elapsed_time"), "01:30:00");
    // Removes both offline keys and nothing else, as the check on "point" shows.
    StandardSaveData::DeleteOfflineData();
    EXPECT_FALSE(PreferenceStore::HasKey("quit_date_time"));
    EXPECT_FALSE(PreferenceStore::HasKey("offline_elapsed_time"));
    EXPECT_TRUE(PreferenceStore::HasKey("point"));
    SaveDataManager::Save();
    SaveDataManager::DeleteAll();
    EXPECT_FALSE(PreferenceStore::HasKey("point"));
}

// One starting state for AddDefaultData and the state expected after it. An empty list and 0 mean
// that the key is not written at all, which is not the same as storing an empty value.
struct DefaultDataCase {
    std::string skinTable;
    std::vector<std::int32_t> owned;  // empty: key missing
    std::int32_t chosen;              // 0: key missing
    std::vector<std::int32_t> expectedOwned;
    std::int32_t expectedChosen;
};

TEST_F(SaveRecordsTest, AddDefaultDataGrantsFreeSkinsAndChoosesOne) {
    const std::string freeOneAndThree = "Id,Price\n1,0\n2,100\n3,0\n";
    // Free skins not yet owned are appended in table order: owning {2} gives {2, 1, 3}, and the
    // choice of 2 stays. With no choice stored, the smallest owned id is taken, not the first: {5,
    // 4} with no free skin gives 4. With nothing owned the choice is 0.
    const std::vector<DefaultDataCase> cases = {
        {freeOneAndThree, {}, 0, {1, 3}, 1},
        {freeOneAndThree, {2}, 2, {2, 1, 3}, 2},
        {freeOneAndThree, {5, 4, 1, 3}, 0, {5, 4, 1, 3}, 1},
        {"Id,Price\n1,10\n", {5, 4}, 0, {5, 4}, 4},
        {"Id,Price\n1,10\n2,20\n", {}, 0, {}, 0},
        {"Id,Price\n7,0\n7,0\n", {}, 0, {7, 7}, 7},  // listed twice, added twice
    };
    for (const DefaultDataCase& c : cases) {
        // The cases share one store, so what the last one left must go first.
        PreferenceStore::DeleteAll();
        UseSkinTable(c.skinTable);
        if (!c.owned.empty()) {
            CharacterSkinSaveData::SaveUserCharacterSkinIdList(engine::IntList(c.owned));
        }
        if (c.chosen != 0) {
            CharacterSkinSaveData::SaveSelectCharacterSkinId(c.chosen);
        }
        CharacterSkinSaveData::AddDefaultData();
        // Both keys must exist even when nothing was granted and the stored values equal the
        // defaults.
        EXPECT_TRUE(PreferenceStore::HasKey("user_character_skin_id_list"));
        EXPECT_TRUE(PreferenceStore::HasKey("select_character_skin_id"));
        EXPECT_EQ(CharacterSkinSaveData::LoadUserCharacterSkinIdList(),
                  engine::IntList(c.expectedOwned))
            << c.skinTable;
        EXPECT_EQ(CharacterSkinSaveData::LoadSelectCharacterSkinId(), c.expectedChosen);

        // A second run changes nothing.
        const auto stored = PreferenceStore::Entries();
        CharacterSkinSaveData::AddDefaultData();
        EXPECT_EQ(PreferenceStore::Entries(), stored);
    }
}

// A stored text that does not decode costs the player that value only: the reader warns naming
// the key, keeps the text among the damaged values and gives the value of a missing key.
TEST_F(SaveRecordsTest, AnUndecodableValueIsKeptAsideAndReadsAsMissing) {
    // Skin 1 is free, so AddDefaultData can rebuild a list and a choice after the stored list
    // turns out to be unreadable.
    UseSkinTable("Id,Price\n1,0\n2,50\n");
    PreferenceStore::SetString("user_character_skin_id_list", "AAAA");
    PreferenceStore::SetString("quit_date_time", "yesterday");
    // 99 is out of range for the minutes, so this fails although it has the shape of a time.
    PreferenceStore::SetString("offline_elapsed_time", "1:99:00");
    StandardSaveData::SavePoint(40);
    std::vector<std::string> warnings;
    {
        // The listener lives only in this block, so the reads after it do not count towards the
        // three warnings.
        engine::ScopedLogListener listener(
            [&](std::string_view text, std::string_view, engine::LogType type) {
                if (type == engine::LogType::Warning) {
                    warnings.emplace_back(text);
                }
            });
        // Reads the list first, which makes its warning and damaged value the first of the three;
        // the order of kept below depends on these calls.
        CharacterSkinSaveData::AddDefaultData();
        EXPECT_EQ(StandardSaveData::LoadQuitDateTime(), engine::DateTime());
        EXPECT_EQ(StandardSaveData::LoadOfflineElapsedTime(), engine::TimeSpan());
        // Kept aside once: the keys now read as missing, without a further warning.
        EXPECT_EQ(StandardSaveData::LoadQuitDateTime(), engine::DateTime());
        EXPECT_EQ(StandardSaveData::LoadOfflineElapsedTime(), engine::TimeSpan());
    }
    EXPECT_EQ(CharacterSkinSaveData::LoadUserCharacterSkinIdList(), engine::IntList{1});
    EXPECT_EQ(CharacterSkinSaveData::LoadSelectCharacterSkinId(), 1);
    EXPECT_EQ(StandardSaveData::LoadPoint(), 40);
    EXPECT_FALSE(PreferenceStore::HasKey("quit_date_time"));
    ASSERT_EQ(warnings.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> kept = {
        {"user_character_skin_id_list", "AAAA"},
        {"quit_date_time", "yesterday"},
        {"offline_elapsed_time", "1:99:00"},
    };
    const std::vector<engine::DamagedValue> damaged = PreferenceStore::DamagedValues();
    ASSERT_EQ(damaged.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_NE(warnings[i].find("\"" + kept[i].first + "\""), std::string::npos) << warnings[i];
        EXPECT_EQ(damaged[i].key, kept[i].first);
        EXPECT_EQ(damaged[i].value, kept[i].second);
        // The time comes from the clock, so only its length is compared, 20 characters.
        EXPECT_EQ(damaged[i].time.size(), std::string("2026-12-23T20:00:00Z").size());
    }
    // A wipe of the saved data leaves what was kept aside.
    PreferenceStore::DeleteAll();
    EXPECT_EQ(PreferenceStore::DamagedValues(), damaged);
}

TEST_F(SaveRecordsTest, JsonUtilityTurnsRecordsIntoCompactTextsAndBack) {
    const std::vector<engine::PreferenceEntry> records = {
        {"point", engine::PreferenceType::Int, 5, 0.0f, {}},
        {"name", engine::PreferenceType::String, 0, 0.0f, "x"},
    };
    const std::vector<std::string> jsons =
        ExtendedJsonUtility::ToJsonEnumerable<engine::PreferenceEntry>(records);
    ASSERT_EQ(jsons.size(), 2u);
    // Only the value that belongs to the entry's type is written; the unused float and string
    // fields are left out and must come back as their defaults.
    EXPECT_EQ(jsons[0], R"({"key":"point","type":"int","value":5})");
    EXPECT_EQ(ExtendedJsonUtility::FromJsonEnumrable<engine::PreferenceEntry>(jsons), records);
    // Broken text must throw and not be skipped, or the result would be shorter than the input
    // without notice.
    EXPECT_THROW(ExtendedJsonUtility::FromJsonEnumrable<engine::PreferenceEntry>(
                     std::vector<std::string>{"{"}),
                 nlohmann::json::exception);
}

}  // namespace
}  // namespace game
