/*
 * Gives each part of the standard record its own preference key. Points and stage are plain
 * integers with a default in the read itself, while the quit time and the offline duration go
 * through ExtendedPrefs and are loaded by way of ReadOrKeepAside.
 */
#include "game/savedata/StandardSaveData.h"

#include "engine/platform/PreferenceStore.h"
#include "game/savedata/DamagedValueGuard.h"
#include "game/savedata/ExtendedPrefs.h"

namespace game {

using engine::PreferenceStore;

void StandardSaveData::SavePoint(std::int32_t point) {
    PreferenceStore::SetInt(KeyPoint, point);
}

std::int32_t StandardSaveData::LoadPoint() {
    return PreferenceStore::GetInt(KeyPoint, 0);
}

void StandardSaveData::SaveStageId(std::int32_t stageId) {
    PreferenceStore::SetInt(KeyStageId, stageId);
}

std::int32_t StandardSaveData::LoadStageId() {
    return PreferenceStore::GetInt(KeyStageId, 1);
}

void StandardSaveData::SaveQuitDateTime(engine::DateTime dateTime) {
    ExtendedPrefs::SetDateTime(KeyQuitDateTime, dateTime);
}

engine::DateTime StandardSaveData::LoadQuitDateTime() {
    // The read is passed as a lambda so that it runs under the control of ReadOrKeepAside, next to
    // the key and the default-constructed fallback.
    return ReadOrKeepAside(KeyQuitDateTime, engine::DateTime{},
                           [] { return ExtendedPrefs::GetDateTime(KeyQuitDateTime); });
}

void StandardSaveData::SaveOfflineElapsedTime(engine::TimeSpan timeSpan) {
    ExtendedPrefs::SetTimeSpan(KeyOfflineElapsedTime, timeSpan);
}

engine::TimeSpan StandardSaveData::LoadOfflineElapsedTime() {
    return ReadOrKeepAside(KeyOfflineElapsedTime, engine::TimeSpan{},
                           [] { return ExtendedPrefs::GetTimeSpan(KeyOfflineElapsedTime); });
}

// Both offline keys go together; points and stage id stay.
void StandardSaveData::DeleteOfflineData() {
    PreferenceStore::DeleteKey(KeyOfflineElapsedTime);
    PreferenceStore::DeleteKey(KeyQuitDateTime);
}

}  // namespace game
