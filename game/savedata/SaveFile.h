#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/platform/PreferenceStore.h"

namespace game {

// A save file that cannot be used; the text names the problem (and the entry).
class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The JSON form of the whole store, for backups and moving a save between machines:
//   {"format": "slingclimb-save", "version": 1, "entries": [entry, ...]}
// Each entry holds "key", "type" ("int", "float" or "string") and "value" (a number, or a string;
// a float that is not finite as "NaN", "Infinity" or "-Infinity"). A key or string value that is
// not UTF-8 is written as "keyBase64" / "valueBase64" instead. Export adds "decoded" to the keys
// the game reads: what the game makes of the raw value (or "decodeError"), and, when the store has
// any, "damagedValues": [{"key", "value", "time"}, ...], the texts the game could not read and
// kept aside. Import ignores "decoded" and "damagedValues" (the store keeps its own).
nlohmann::json ExportSaveFile(const std::vector<engine::PreferenceEntry>& entries,
                              const std::vector<engine::DamagedValue>& damagedValues = {});

// Reads and checks a whole save file (the "decoded" parts are ignored, the raw values of the
// game's keys must decode). Raises SaveFileError naming the first problem.
std::vector<engine::PreferenceEntry> ParseSaveFile(std::string_view text);

}  // namespace game

// The raw entry as JSON (the record of the save file).
template <>
struct nlohmann::adl_serializer<engine::PreferenceEntry> {
    static void to_json(nlohmann::json& json, const engine::PreferenceEntry& entry);
    // Raises game::SaveFileError for an entry that is not in the form above.
    static void from_json(const nlohmann::json& json, engine::PreferenceEntry& entry);
};
