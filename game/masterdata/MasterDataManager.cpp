/*
 * Loads the CSV resources of one folder into typed records and keeps them in a static map keyed by
 * record class. For each table, the file name selects a registry entry, the header is checked
 * against that entry's columns, and each later row fills a new record. A second pass over the
 * registry looks for required tables that had no file. Initialize must have succeeded before
 * Records can find anything; GetData builds its typed lists from what Records returns.
 */
#include "game/masterdata/MasterDataManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/text/Errors.h"
#include "game/masterdata/CsvManager.h"
#include "game/masterdata/MasterDataError.h"
#include "game/masterdata/MasterDataRegistry.h"

namespace game {
namespace {

constexpr std::string_view kFolder = "Csv";
constexpr std::string_view kClassSuffix = "MasterData";

// The resource's path for messages ("Csv/CharacterSkin.csv").
std::string DisplayPath(const engine::TextAsset& asset) {
    std::string path = std::string(kFolder) + "/" + asset.name;
    // The lookup supplies the file's relative path; if it finds nothing, the message falls back to
    // the path without an extension.
    if (const engine::ResourceFile* file = engine::Resources::Find<engine::TextAsset>(path)) {
        return file->relative;
    }
    return path;
}

// Where the table of a record class is looked for ("Csv/CharacterSkin.csv").
std::string TablePath(const MasterDataRegistry::Entry& entry) {
    // Reverses the mapping used when loading: "CharacterSkinMasterData" loses its suffix and
    // becomes "Csv/CharacterSkin.csv".
    std::string_view stem = entry.name;
    if (stem.ends_with(kClassSuffix)) {
        stem.remove_suffix(kClassSuffix.size());
    }
    return std::string(kFolder) + "/" + std::string(stem) + ".csv";
}

std::string Joined(const std::vector<std::string>& cells) {
    std::string text;
    for (const std::string& cell : cells) {
        text += (text.empty() ? "" : ",") + cell;
    }
    return text;
}

// The header must start with the columns the record reads, in that order.
void CheckHeader(const std::string& path, const MasterDataRegistry::Entry& entry,
                 const CsvRows& rows) {
    // An entry that lists no columns opts out of the header check, even for an empty file.
    if (entry.columns.empty()) {
        return;
    }
    if (rows.empty()) {
        throw MasterDataError(path + ": the file is empty; its first line must be the header " +
                              Joined(entry.columns));
    }
    const std::vector<std::string>& header = rows.front();
    // Only the leading columns are compared, so extra columns to the right are allowed. For Id and
    // Price, the header "Id,Price,Note" passes, while "Id" alone fails at c = 1 with "the header
    // has only 1 column".
    for (std::size_t c = 0; c < entry.columns.size(); ++c) {
        if (c >= header.size() || header[c] != entry.columns[c]) {
            const std::string found =
                c < header.size() ? "column " + std::to_string(c + 1) + " is \"" + header[c] + "\""
                                  : "the header has only " + std::to_string(header.size()) +
                                        (header.size() == 1 ? " column" : " columns");
            throw MasterDataError(path + ": the header has no column " + entry.columns[c] + " (" +
                                  found + "; expected " + Joined(entry.columns) + ")");
        }
    }
}

}  // namespace

std::unordered_map<std::type_index, std::vector<std::shared_ptr<MasterDataBase>>>
    MasterDataManager::_masterDataDictionary;

void MasterDataManager::Initialize() {
    LoadMasterData();
}

void MasterDataManager::LoadMasterData() {
    // Everything is gathered in local maps, so an exception part way through leaves the tables of
    // an earlier load untouched.
    std::unordered_map<std::type_index, std::vector<std::shared_ptr<MasterDataBase>>> loaded;
    std::unordered_map<std::type_index, std::string> sources;
    for (const auto& asset : engine::Resources::LoadAll<engine::TextAsset>(kFolder)) {
        const std::string path = DisplayPath(*asset);
        const std::string className = asset->name + std::string(kClassSuffix);
        const MasterDataRegistry::Entry* entry = MasterDataRegistry::Find(className);
        if (entry == nullptr) {
            throw MasterDataError(path + ": there is no master data class named " + className);
        }
        // The check goes by record type rather than class name, so two registered names for one
        // type also collide. The stored path lets the message name both files.
        if (const auto it = sources.find(entry->type); it != sources.end()) {
            throw MasterDataError(path + ": " + it->second + " is already loaded into " +
                                  className);
        }
        const CsvRows rows = CsvManager::LoadFromTextAsset(*asset);
        CheckHeader(path, *entry, rows);
        std::vector<std::shared_ptr<MasterDataBase>> records;
        // Row 0 is the header. Messages count from 1, so r = 3 is reported as row 4.
        for (std::size_t r = 1; r < rows.size(); ++r) {
            std::shared_ptr<MasterDataBase> record = entry->create();
            if (!record) {
                engine::Log::Error(className + " is not MasterData");
                continue;
            }
            try {
                record->Initialize(rows[r]);
            } catch (const engine::IndexOutOfRangeError& e) {
                // The failed read did not advance the cursor, so the missing cell is one past
                // those read: a row with one cell, already read, reports cell 2.
                throw MasterDataError(path + ": row " + std::to_string(r + 1) + ", cell " +
                                      std::to_string(record->CellsRead() + 1) + ": " + e.what());
            } catch (const std::exception& e) {
                // Here the cursor has already passed the cell that failed to parse, so the count
                // is its number: a bad price, read second, reports cell 2.
                throw MasterDataError(path + ": row " + std::to_string(r + 1) + ", cell " +
                                      std::to_string(record->CellsRead()) + ": " + e.what());
            }
            records.push_back(std::move(record));
        }
        // A file with just a header gets this far; for a table that is not required, it is stored
        // as an empty list.
        if (entry->required && records.empty()) {
            throw MasterDataError(path +
                                  ": the table has no data rows; the game needs at least one");
        }
        sources.emplace(entry->type, path);
        loaded.emplace(entry->type, std::move(records));
    }
    // The loop above sees only files that exist, so a required table without one can be noticed
    // only from the registry's side.
    for (const MasterDataRegistry::Entry& entry : MasterDataRegistry::All()) {
        if (entry.required && !loaded.contains(entry.type)) {
            throw MasterDataError(TablePath(entry) + ": the file is missing (the " + entry.name +
                                  " records are read from it)");
        }
    }
    // The new tables replace the old ones in one step, after every check has passed.
    _masterDataDictionary = std::move(loaded);
}

const std::vector<std::shared_ptr<MasterDataBase>>& MasterDataManager::Records(
    std::type_index type) {
    // A table loaded without data rows returns an empty list, while a type with no loaded table
    // throws. The registry is consulted just to put a readable class name in the message.
    const auto it = _masterDataDictionary.find(type);
    if (it == _masterDataDictionary.end()) {
        const MasterDataRegistry::Entry* entry = MasterDataRegistry::Find(type);
        throw engine::KeyNotFoundError("The given key '" +
                                       (entry != nullptr ? entry->name : std::string(type.name())) +
                                       "' was not present in the dictionary.");
    }
    return it->second;
}

}  // namespace game
