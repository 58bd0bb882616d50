#pragma once

#include <cstdint>

#include "game/masterdata/MasterDataBase.h"

namespace game {

// One row of the skin table (Csv/CharacterSkin): the skin's id and its price in points (0: free,
// owned from the first start).
class CharacterSkinMasterData : public MasterDataBase {
public:
    std::int32_t Id() const { return _id; }
    std::int32_t Price() const { return _price; }

protected:
    void SetData() override;

private:
    std::int32_t _id = 0;
    std::int32_t _price = 0;
};

}  // namespace game
