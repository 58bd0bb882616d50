/*
 * OnEnable and then Start bring up the SDK and the controllers. After that a request passes a
 * chain of checks, and the first one that stops it decides the outcome before a controller is
 * reached. IsPlayingVideo links the two sides: the controllers raise it when they ask for a video
 * and lower it from SDK events, while the interstitial routine waits on it.
 */
#include "game/ads/AdManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/sdk/AdMediationSdk.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

bool IsOffline() {
    return engine::Network::GetReachability() == engine::NetworkReachability::NotReachable;
}

}  // namespace

void AdManager::OnEnable() {
    // The interstitial's handlers are in place before the SDK starts.
    if (InterstitialController* interstitial = _interstitialController.Get()) {
        interstitial->Initialize();
    }
}

void AdManager::Start() {
    engine::AdMediationSdk& sdk = engine::AdMediationSdk::Current();
    sdk.Init(_appKey,
             {engine::AdUnit::RewardedVideo, engine::AdUnit::Interstitial, engine::AdUnit::Banner});
    sdk.ValidateIntegration();
    sdk.ShouldTrackNetworkState(true);
    if (RewardVideoController* rewarded = _rewardVideoController.Get()) {
        rewarded->Initialize();
    }
    if (BannerController* banner = _bannerController.Get()) {
        banner->Initialize();
    }
}

void AdManager::OnApplicationPause(bool paused) {
    engine::AdMediationSdk::Current().OnApplicationPause(paused);
}

// The label and the animator are optional independently of each other, so a scene with only one of
// them still gets that half of the notice.
void AdManager::ShowErrorNotice(const char* text) {
    if (engine::Text* label = _errorText.Get()) {
        label->SetText(text);
    }
    if (engine::Animator* animator = _animator.Get()) {
        animator->Play("ErrorMessage", 0, 0.0f);
    }
}

// The order of the tests decides what the player gets. Offline, or with no video available, the
// action is dropped without running and the notice appears. Both tests come before the cap test,
// so a capped placement grants its reward only while a video is available.
void AdManager::ShowRewardVideo(const std::string& placementName,
                                std::function<void()> rewardAction) {
    if (Mode != AdvertisingMode::Active) {
        if (rewardAction) {
            rewardAction();
        }
        return;
    }
    if (IsOffline()) {
        ShowErrorNotice(OfflineText);
        return;
    }
    engine::AdMediationSdk& sdk = engine::AdMediationSdk::Current();
    if (!sdk.IsRewardedVideoAvailable()) {
        ShowErrorNotice(PreparingText);
        return;
    }
    if (sdk.IsRewardedVideoPlacementCapped(placementName)) {
        if (rewardAction) {
            rewardAction();
        }
        return;
    }
    if (RewardVideoController* rewarded = _rewardVideoController.Get()) {
        rewarded->Show(placementName, std::move(rewardAction));
    }
}

// Call this ahead of ShowInterstitialRoutine, which only tests readiness and gives up with a log
// line instead of loading.
void AdManager::LoadInterstitial() {
    engine::AdMediationSdk::Current().LoadInterstitial();
}

// The name is taken by value so that the coroutine's frame owns it; a reference could dangle if
// the body ran after the caller's string was gone.
engine::Routine AdManager::ShowInterstitialRoutine(std::string placementName) {
    if (Mode != AdvertisingMode::Active) {
        co_return;
    }
    if (IsOffline()) {
        ShowErrorNotice(OfflineText);
        co_return;
    }
    engine::AdMediationSdk& sdk = engine::AdMediationSdk::Current();
    if (sdk.IsInterstitialPlacementCapped(placementName)) {
        engine::Log::Warning("interstitial is capped");
        co_return;
    }
    if (!sdk.IsInterstitialReady()) {
        engine::Log::Warning("interstitial is not ready");
        co_return;
    }
    InterstitialController* interstitial = _interstitialController.Get();
    if (interstitial == nullptr) {
        co_return;
    }
    interstitial->Show(placementName);
    // Show has already raised the flag, so the wait does not slip through on an old false. If the
    // SDK reports a failure inside Show, the flag is down again and the wait has nothing left to
    // wait for.
    co_await engine::WaitUntil([this] { return !IsPlayingVideo; });
}

}  // namespace game
