#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/masterdata/ExtractStringArray.h"

namespace game {

// Base of all master records: one record per CSV data row. Record classes have a public default
// constructor and are listed in the MasterDataRegistry under their class name.
class MasterDataBase {
public:
    virtual ~MasterDataBase() = default;

    // Wraps the row in a new cursor and lets the record read its fields from it.
    void Initialize(std::vector<std::string> rowData);

    // How many cells of the row the record has read so far (for error messages).
    int CellsRead() const { return _extractData ? _extractData->Index() : 0; }

protected:
    // Reads the record's fields from ExtractData(), one CurrentElement per cell, in column order.
    virtual void SetData() = 0;

    ExtractStringArray& ExtractData() { return *_extractData; }

private:
    std::optional<ExtractStringArray> _extractData;
};

}  // namespace game
