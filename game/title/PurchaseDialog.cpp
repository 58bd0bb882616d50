#include "game/title/PurchaseDialog.h"

#include <string>

#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/frame/DialogManager.h"
#include "game/savedata/StandardSaveData.h"
#include "game/title/ThumbnailController.h"

namespace game {

namespace {

// 32-bit wrap-around, as the totals are 32-bit signed numbers.
std::int32_t Minus(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

void PurchaseDialog::Initialize(DialogArgument argumentBase) {
    _dialogArg = ConvertArg<PurchaseDialogArgument>(argumentBase);
    if (!_dialogArg) {
        return;  // ConvertArg logged the wrong argument
    }
    if (ThumbnailController* thumbnail = _thumbnailController.Get()) {
        thumbnail->Initialize(_dialogArg->ThumbnailData);
        thumbnail->SetActivePriceObject(true);
    }
    const std::int32_t points = StandardSaveData::LoadPoint();
    if (engine::Text* before = _beforePointText.Get()) {
        before->SetText(std::to_string(points));
    }
    if (engine::Text* after = _afterPointText.Get()) {
        after->SetText(std::to_string(Minus(points, _dialogArg->ThumbnailData.Price)));
    }
}

void PurchaseDialog::OnClickYesButton() {
    if (!_dialogArg || !_dialogArg->PurchasedAction) {
        return;
    }
    {
        // The points paid and the skin they bought reach the disk together: a kill in between
        // must not leave the points gone and the skin not owned.
        engine::PreferenceStore::Batch purchase;
        StandardSaveData::SavePoint(
            Minus(StandardSaveData::LoadPoint(), _dialogArg->ThumbnailData.Price));
        _dialogArg->PurchasedAction();
    }
    if (DialogManager* dialogs = DialogManager::Instance()) {
        dialogs->Close(*this);
    }
}

void PurchaseDialog::OnClickNoButton() {
    if (DialogManager* dialogs = DialogManager::Instance()) {
        dialogs->Close(*this);
    }
}

}  // namespace game
