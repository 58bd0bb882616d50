/*
 * Carries one reward action from Show to the SDK's reward event and keeps
 * AdManager::IsPlayingVideo in step with the video. Show stores the action and raises the flag.
 * The reward event takes the action out and runs it, while a close or a failed show discards it;
 * all three lower the flag. Initialize must come first, since without its listeners nothing is
 * granted.
 */
#include "game/ads/RewardVideoController.h"

#include "engine/core/Log.h"
#include "game/ads/AdManager.h"

namespace game {

void RewardVideoController::Initialize() {
    // Without this, a second Initialize would leave two sets of listeners, and one reward report
    // would arrive twice.
    _subscriptions.Clear();
    const auto sdk = engine::AdMediationSdk::CurrentShared();
    auto& events = sdk->RewardedVideo;
    using C = RewardVideoController;
    _subscriptions.Add(sdk, events.opened, *this, &C::OnRewardedVideoAdOpenedEvent);
    _subscriptions.Add(sdk, events.clicked, *this, &C::OnRewardedVideoAdClickedEvent);
    _subscriptions.Add(sdk, events.closed, *this, &C::OnRewardedVideoAdClosedEvent);
    _subscriptions.Add(sdk, events.availabilityChanged, *this,
                       &C::OnRewardedVideoAdAvailabilityChangedEvent);
    _subscriptions.Add(sdk, events.started, *this, &C::OnRewardedVideoAdStartedEvent);
    _subscriptions.Add(sdk, events.ended, *this, &C::OnRewardedVideoAdEndedEvent);
    _subscriptions.Add(sdk, events.rewarded, *this, &C::OnRewardedVideoAdRewardedEvent);
    _subscriptions.Add(sdk, events.showFailed, *this, &C::OnRewardedVideoAdShowFailedEvent);
}

void RewardVideoController::Show(const std::string& placementName,
                                 std::function<void()> rewardAction) {
    // Stored before the SDK is called, so that an event raised during the call already finds it.
    // An action still held from an earlier show is replaced without being run.
    _rewardAction = std::move(rewardAction);
    if (AdManager* ads = AdManager::Instance()) {
        ads->IsPlayingVideo = true;
    }
    engine::AdMediationSdk::Current().ShowRewardedVideo(placementName);
}

namespace {

// The anonymous namespace gives this helper internal linkage, so it does not clash with the
// function of the same name in InterstitialController.cpp.
void VideoEnded() {
    if (AdManager* ads = AdManager::Instance()) {
        ads->IsPlayingVideo = false;
    }
}

}  // namespace

void RewardVideoController::OnRewardedVideoAdStartedEvent() {
    engine::Log::Info("OnRewardedVideoAdStartedEvent");
}

// The end of playback only gets logged: the held action must survive it in case the reward report
// comes later.
void RewardVideoController::OnRewardedVideoAdEndedEvent() {
    engine::Log::Info("OnRewardedVideoAdEndedEvent");
}

void RewardVideoController::OnRewardedVideoAdRewardedEvent(const engine::AdPlacement& placement) {
    engine::Log::Info("OnRewardedVideoAdRewardedEvent : " + placement.placementName);
    // Reached when the SDK reports a second reward for one video, or reports it after the close.
    // The action is gone by then, so nothing is granted twice.
    if (!_rewardAction) {
        engine::Log::Error("rewardAcction is null");
        return;
    }
    // Taken out first: the reward may ask for the next video.
    std::function<void()> reward = std::move(_rewardAction);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. This must
    // precede the call, or it would erase an action stored by a Show made from within the reward.
    _rewardAction = nullptr;
    reward();
    VideoEnded();
}

void RewardVideoController::OnRewardedVideoAdClosedEvent() {
    _rewardAction = nullptr;
    VideoEnded();
}

void RewardVideoController::OnRewardedVideoAdShowFailedEvent(const engine::AdError& error) {
    engine::Log::Error(error.ToString());
    _rewardAction = nullptr;
    VideoEnded();
}

}  // namespace game
