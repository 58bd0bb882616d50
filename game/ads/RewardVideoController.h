#pragma once

#include <functional>
#include <string>

#include "game/ads/SdkSubscriptions.h"

namespace game {

// Drives the rewarded-video unit: holds the reward of the video being shown and grants it when
// the SDK reports the reward while it is still held (that is, before the close).
class RewardVideoController : public engine::Component {
public:
    void Initialize();
    void Show(const std::string& placementName, std::function<void()> rewardAction);
    void OnDestroy() override { _subscriptions.Clear(); }

private:
    void OnRewardedVideoAdOpenedEvent() {}
    void OnRewardedVideoAdClickedEvent(const engine::AdPlacement&) {}
    void OnRewardedVideoAdClosedEvent();
    void OnRewardedVideoAdAvailabilityChangedEvent(bool) {}
    void OnRewardedVideoAdStartedEvent();
    void OnRewardedVideoAdEndedEvent();
    void OnRewardedVideoAdRewardedEvent(const engine::AdPlacement& placement);
    void OnRewardedVideoAdShowFailedEvent(const engine::AdError& error);

    std::function<void()> _rewardAction;
    SdkSubscriptions _subscriptions;
};

}  // namespace game
