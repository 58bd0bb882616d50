#pragma once

#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "game/ads/AdvertisingMode.h"
#include "game/frame/SingletonComponent.h"

namespace game {

// The one place through which the game shows advertising. Until the ad network is wired in, an
// Active manager has no ad to show: rewarded requests grant nothing and interstitials are skipped;
// with ads switched off (InActive) a rewarded request grants its reward at once.
class AdManager : public SingletonComponent<AdManager> {
public:
    AdvertisingMode Mode = AdvertisingMode::Active;
    bool IsPlayingVideo = false;

    // Runs `rewardAction` before returning when ads are off; otherwise when the ad pays out.
    void ShowRewardVideo(const std::string& placementName, std::function<void()> rewardAction);
    void LoadInterstitial();
    // Ends at once when no interstitial is shown, else when it has gone.
    engine::Routine ShowInterstitialRoutine(std::string placementName);
};

}  // namespace game
