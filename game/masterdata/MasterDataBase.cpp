/*
 * Replaces the cursor before SetData runs, so every initialization reads from the first cell.
 */
#include "game/masterdata/MasterDataBase.h"

namespace game {

void MasterDataBase::Initialize(std::vector<std::string> rowData) {
    _extractData.emplace(std::move(rowData));
    SetData();
}

}  // namespace game
