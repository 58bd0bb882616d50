/*
 * Fills a skin record by parsing two cells as integers; the read order must match Columns.
 */
#include "game/masterdata/CharacterSkinMasterData.h"

#include "engine/text/Numbers.h"

namespace game {

void CharacterSkinMasterData::SetData() {
    _id = engine::ParseInt32(ExtractData().CurrentElement());
    _price = engine::ParseInt32(ExtractData().CurrentElement());
}

}  // namespace game
