/*
 * Decides what a tap on a skin entry leads to: the change-skin callback for an owned skin,
 * otherwise the purchase dialog or, when the saved points fall short, the no-point dialog. A
 * confirmed purchase returns through OnPurchased, which records ownership and then selects the
 * skin by the same callback. Initialize must run first, since it supplies the skin, the callback
 * and the thumbnail data that the other steps use.
 */
#include "game/title/CharacterSkinNodeController.h"

#include "engine/core/GameObject.h"
#include "game/frame/DialogManager.h"
#include "game/masterdata/CharacterSkinMasterData.h"
#include "game/savedata/CharacterSkinSaveData.h"
#include "game/savedata/StandardSaveData.h"
#include "game/title/CharacterSpriteLoader.h"
#include "game/title/NoPointDialog.h"
#include "game/title/PurchaseDialog.h"
#include "game/title/ThumbnailController.h"
#include "game/title/TitleManager.h"

namespace game {

void CharacterSkinNodeController::Initialize(
    std::shared_ptr<game::CharacterSkinMasterData> characterSkinMasterData, bool isReleased,
    ChangeSkinAction changeSkinAction) {
    _characterSkinMasterData = std::move(characterSkinMasterData);
    _isReleased = isReleased;
    _changeSkinAction = std::move(changeSkinAction);
    // CreateThumbnailData reads _characterSkinMasterData, so the member has to be set before this.
    // ThumbnailData has const members and cannot be assigned, hence emplace, which also replaces
    // the value if Initialize runs again.
    _thumbnailData.emplace(CreateThumbnailData());
    if (ThumbnailController* thumbnail = _thumbnailController.Get()) {
        thumbnail->Initialize(*_thumbnailData);
        thumbnail->SetActivePriceObject(!_isReleased);
    }
}

void CharacterSkinNodeController::SetActiveSelectIcon(bool isActive) {
    if (engine::GameObject* icon = _selectIconObject.Get()) {
        icon->SetActive(isActive);
    }
}

void CharacterSkinNodeController::OnClickButton() {
    if (!_characterSkinMasterData || !_thumbnailData) {
        return;  // not initialised
    }
    // Having exactly the price is enough: at a price of 100, 100 points open the purchase dialog
    // and 99 the no-point dialog.
    if (_isReleased) {
        ChangeSkin();
    } else if (StandardSaveData::LoadPoint() < _thumbnailData->Price) {
        CreateNoPointDialog();
    } else {
        CreatePurchaseDialog();
    }
}

ThumbnailData CharacterSkinNodeController::CreateThumbnailData() const {
    // Only the first idle frame is used, as a still picture; a skin without frames gets a null
    // sprite, which the thumbnail accepts.
    auto sprites = CharacterSpriteLoader::LoadSpriteList(_characterSkinMasterData->Id(), "idle", 1);
    return ThumbnailData(sprites.empty() ? nullptr : sprites.front(), {96.0f, 96.0f},
                         _characterSkinMasterData->Price());
}

void CharacterSkinNodeController::ChangeSkin() {
    if (_changeSkinAction) {
        _changeSkinAction(_characterSkinMasterData);
    }
}

void CharacterSkinNodeController::CreatePurchaseDialog() {
    if (DialogManager* dialogs = DialogManager::Instance()) {
        // The dialog holds this callback while it is open, so the node is captured as a Ref and
        // tested before the purchase is recorded.
        engine::Ref<CharacterSkinNodeController> self = *this;
        dialogs->Open<PurchaseDialog>(
            std::make_shared<PurchaseDialogArgument>(*_thumbnailData, [self] {
                if (self) {
                    self->OnPurchased();
                }
            }));
    }
}

void CharacterSkinNodeController::CreateNoPointDialog() {
    if (DialogManager* dialogs = DialogManager::Instance()) {
        dialogs->Open<NoPointDialog>(nullptr);
    }
}

void CharacterSkinNodeController::OnPurchased() {
    // The list is read again at this moment and saved whole, so skins bought through other entries
    // stay in it.
    engine::IntList owned = CharacterSkinSaveData::LoadUserCharacterSkinIdList();
    owned.Add(_characterSkinMasterData->Id());
    CharacterSkinSaveData::SaveUserCharacterSkinIdList(owned);
    _isReleased = true;
    // PurchaseDialog saves the reduced points before it calls back, so the total redrawn here is
    // already the new one.
    if (TitleManager* title = TitleManager::Instance()) {
        title->UpdatePointCount();
    }
    if (ThumbnailController* thumbnail = _thumbnailController.Get()) {
        thumbnail->SetActivePriceObject(false);
    }
    // Selecting comes last, once the skin is saved as owned, so the saved selection does not name
    // a skin still missing from the owned list.
    ChangeSkin();
}

}  // namespace game
