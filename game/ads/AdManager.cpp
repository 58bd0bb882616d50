#include "game/ads/AdManager.h"

#include "engine/core/Log.h"

namespace game {

void AdManager::ShowRewardVideo(const std::string& /*placementName*/,
                                std::function<void()> rewardAction) {
    if (Mode == AdvertisingMode::InActive) {
        if (rewardAction) {
            rewardAction();
        }
        return;
    }
    engine::Log::Warning("Now preparing ad.");
}

void AdManager::LoadInterstitial() {}

engine::Routine AdManager::ShowInterstitialRoutine(std::string /*placementName*/) {
    if (Mode == AdvertisingMode::Active) {
        engine::Log::Info("interstitial is not ready");
    }
    co_return;
}

}  // namespace game
