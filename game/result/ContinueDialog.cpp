/*
 * Carries out the player's answer after a miss. Both answers go through AdChoiceDialog, whose busy
 * flag drops further presses, and both change the run's state before they close the dialog.
 */
#include "game/result/ContinueDialog.h"

#include "game/ads/AdManager.h"
#include "game/frame/DialogManager.h"
#include "game/ingame/InGameManager.h"

namespace game {

void ContinueDialog::Initialize(DialogArgument) {}

void ContinueDialog::OnClickYesButton() {
    // The callback runs later, when the video pays out, so it tests this reference first: the
    // dialog may be gone by then.
    engine::Ref<ContinueDialog> self = *this;
    RequestReward("Game_Over", [self] {
        if (!self) {
            return;
        }
        if (InGameManager* manager = InGameManager::Instance()) {
            manager->ChangeState(GameState::Continue);
        }
        if (DialogManager* dialogs = DialogManager::Instance()) {
            dialogs->Close(*self);
        }
    });
}

void ContinueDialog::OnClickNoButton() {
    Decline(NoRoutine());
}

engine::Routine ContinueDialog::NoRoutine() {
    if (AdManager* ads = AdManager::Instance()) {
        co_await ads->ShowInterstitialRoutine("DefaultInterstitial");
    }
    if (InGameManager* manager = InGameManager::Instance()) {
        manager->ChangeState(GameState::GameOver);
    }
    if (DialogManager* dialogs = DialogManager::Instance()) {
        dialogs->Close(*this);
    }
}

}  // namespace game
