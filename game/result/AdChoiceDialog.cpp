#include "game/result/AdChoiceDialog.h"

#include "game/ads/AdManager.h"

namespace game {

void AdChoiceDialog::RequestReward(const std::string& placementName, std::function<void()> reward) {
    if (_isBusy) {
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) {
        return;
    }
    _isBusy = true;
    _awaitingReward = true;
    ads->ShowRewardVideo(placementName, std::move(reward));
}

void AdChoiceDialog::Decline(engine::Routine noRoutine) {
    if (_isBusy) {
        return;
    }
    _isBusy = true;
    StartRoutine(std::move(noRoutine));
}

// A request that paid out has closed the dialog; one whose video is over without a reward (or
// that never showed one) gives the buttons back.
void AdChoiceDialog::Update() {
    if (!_awaitingReward) {
        return;
    }
    const AdManager* ads = AdManager::Instance();
    if (ads == nullptr || !ads->IsPlayingVideo) {
        _awaitingReward = false;
        _isBusy = false;
    }
}

}  // namespace game
