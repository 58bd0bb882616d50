#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ads/AdvertisingMode.h"
#include "game/ads/InterstitialController.h"
#include "game/ads/RewardVideoController.h"
#include "game/frame/SingletonComponent.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

// The one place through which the game shows advertising: starts the ad SDK, owns the three unit
// controllers and decides what a request does when ads are off, the device is offline, a
// placement is capped or no ad is ready. A small notice tells the player when a rewarded video
// cannot be shown.
class AdManager : public SingletonComponent<AdManager> {
public:
    static constexpr const char* OfflineText =
        "No data received.\nPlease check the network status and\ntry again in a place with a good "
        "signal.";
    static constexpr const char* PreparingText = "Now preparing ad.";

    AdvertisingMode Mode = AdvertisingMode::Active;
    // True from the request to show a video until the SDK reports that it has ended.
    bool IsPlayingVideo = false;

    void OnEnable() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    // Runs `rewardAction` before returning when ads are off or the placement is capped;
    // otherwise when the SDK reports the reward, or never.
    void ShowRewardVideo(const std::string& placementName, std::function<void()> rewardAction);
    void LoadInterstitial();
    // Ends at once when no interstitial is shown, else when it has gone.
    engine::Routine ShowInterstitialRoutine(std::string placementName);

    // Scene content.
    std::string _appKey;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Text> _errorText;
    engine::Ref<RewardVideoController> _rewardVideoController;
    engine::Ref<InterstitialController> _interstitialController;
    engine::Ref<BannerController> _bannerController;

private:
    void ShowErrorNotice(const char* text);
};

}  // namespace game
