/*
 * Keeps 64-bit integers, date-times and durations as text in string entries. Each getter asks
 * HasKey first, so that a missing key gives the default instead of reaching the parser, while an
 * error in stored text passes on to the caller.
 */
#include "game/savedata/ExtendedPrefs.h"

#include "engine/text/Numbers.h"

namespace game {

using engine::PreferenceStore;

void ExtendedPrefs::SetLong(std::string_view key, std::int64_t value) {
    // A value such as 5000000000 does not fit the store's 32-bit integer entries, so it is written
    // as "5000000000".
    PreferenceStore::SetString(key, engine::FormatInteger(value));
}

std::int64_t ExtendedPrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
    if (!PreferenceStore::HasKey(key)) {
        return defaultValue;
    }
    return engine::ParseInt64(PreferenceStore::GetString(key));
}

void ExtendedPrefs::SetDateTime(std::string_view key, engine::DateTime dateTime) {
    PreferenceStore::SetString(key, dateTime.ToString());
}

engine::DateTime ExtendedPrefs::GetDateTime(std::string_view key) {
    if (!PreferenceStore::HasKey(key)) {
        return {};
    }
    return engine::DateTime::Parse(PreferenceStore::GetString(key));
}

void ExtendedPrefs::SetTimeSpan(std::string_view key, engine::TimeSpan timeSpan) {
    PreferenceStore::SetString(key, timeSpan.ToString());
}

engine::TimeSpan ExtendedPrefs::GetTimeSpan(std::string_view key) {
    if (!PreferenceStore::HasKey(key)) {
        return {};
    }
    return engine::TimeSpan::Parse(PreferenceStore::GetString(key));
}

}  // namespace game
