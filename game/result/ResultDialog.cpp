/*
 * Shows the run's points and adds them to the saved total once the player has answered. The yes
 * path banks them in the reward callback, the no path after the interstitial, and both bank before
 * they close the dialog.
 */
#include "game/result/ResultDialog.h"

#include <cstdint>
#include <string>

#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/frame/DialogManager.h"
#include "game/ingame/InGameManager.h"
#include "game/savedata/StandardSaveData.h"

namespace game {

namespace {

// Without an in-game manager this is 0, so banking leaves the total unchanged.
int RunPoints() {
    const InGameManager* manager = InGameManager::Instance();
    return manager != nullptr ? manager->PointCount : 0;
}

}  // namespace

void ResultDialog::Initialize(DialogArgument argumentBase) {
    _dialogArg = ConvertArg<ResultDialogArgument>(argumentBase);
    if (engine::Text* text = _pointCountText.Get()) {
        text->SetText(std::to_string(RunPoints()));
    }
}

void ResultDialog::OnCloseEvent() {
    if (_dialogArg && _dialogArg->CloseAction) {
        _dialogArg->CloseAction();
    }
}

// Added up as unsigned because signed overflow is undefined in C++: a total of 2147483647 plus 1
// point becomes 2147483648 and is saved as -2147483648.
void ResultDialog::BankPoints(int multiplier) {
    const std::uint32_t total =
        static_cast<std::uint32_t>(StandardSaveData::LoadPoint()) +
        static_cast<std::uint32_t>(RunPoints()) * static_cast<std::uint32_t>(multiplier);
    StandardSaveData::SavePoint(static_cast<std::int32_t>(total));
}

void ResultDialog::OnClickYesButton() {
    engine::Ref<ResultDialog> self = *this;
    RequestReward("Level_Complete", [self] {
        if (!self) {
            return;
        }
        // A run of 40 points adds 120 here, against 40 in NoRoutine.
        BankPoints(3);
        if (DialogManager* dialogs = DialogManager::Instance()) {
            dialogs->Close(*self);
        }
    });
}

void ResultDialog::OnClickNoButton() {
    Decline(NoRoutine());
}

engine::Routine ResultDialog::NoRoutine() {
    if (AdManager* ads = AdManager::Instance()) {
        co_await ads->ShowInterstitialRoutine("DefaultInterstitial");
    }
    BankPoints(1);
    if (DialogManager* dialogs = DialogManager::Instance()) {
        dialogs->Close(*this);
    }
}

}  // namespace game
