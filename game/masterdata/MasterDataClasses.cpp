#include "game/masterdata/CharacterSkinMasterData.h"
#include "game/masterdata/MasterDataRegistry.h"

namespace game {

// Every master record class of the game, under the name its table's file name maps to.
void RegisterGameMasterData() {
    MasterDataRegistry::Register<CharacterSkinMasterData>("CharacterSkinMasterData");
}

}  // namespace game
