#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/masterdata/MasterDataBase.h"

namespace game {

// One row of the skin table (Csv/CharacterSkin): the skin's id and its price in points (0: free,
// owned from the first start).
class CharacterSkinMasterData : public MasterDataBase {
public:
    static constexpr std::array<std::string_view, 2> Columns = {"Id", "Price"};
    // The first start grants the free skins and selects one: without a skin there is no game.
    static constexpr bool Required = true;

    std::int32_t Id() const { return _id; }
    std::int32_t Price() const { return _price; }

protected:
    void SetData() override;

private:
    std::int32_t _id = 0;
    std::int32_t _price = 0;
};

}  // namespace game
