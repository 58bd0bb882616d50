#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/masterdata/MasterDataBase.h"

namespace game {

// The game's fixed tables: every CSV text resource in the folder "Csv", each mapped by its name
// to a record class ("CharacterSkin" -> CharacterSkinMasterData), one record per data row (the
// first row is a header), kept per class for the rest of the process.
class MasterDataManager {
public:
    // Loads all master data. Raises MasterDataError (naming the file, and the row and cell of a
    // bad cell) when a table names no record class, two tables map to one class, a header lacks
    // a column the record reads, a row cannot be read, or a table the game requires is missing or
    // has no data rows; nothing is kept from a failed load.
    static void Initialize();

    // A new list of the records of T, in row order; the records themselves are shared between
    // calls. Raises engine::KeyNotFoundError when no table was loaded for T.
    template <class T>
    static std::vector<std::shared_ptr<T>> GetData() {
        std::vector<std::shared_ptr<T>> result;
        for (const auto& record : Records(typeid(T))) {
            result.push_back(std::static_pointer_cast<T>(record));
        }
        return result;
    }

private:
    static const std::vector<std::shared_ptr<MasterDataBase>>& Records(std::type_index type);
    static void LoadMasterData();

    static std::unordered_map<std::type_index, std::vector<std::shared_ptr<MasterDataBase>>>
        _masterDataDictionary;
};

}  // namespace game
