#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/UiEvent.h"
#include "engine/sdk/AdScreen.h"

namespace engine {

// The kinds of ad unit the mediation SDK is started with.
enum class AdUnit { RewardedVideo, Interstitial, Banner };
enum class BannerSize { Smart };
enum class BannerPosition { Bottom };

// The SDK's record of a placement (only its name is read by the game).
struct AdPlacement {
    std::string placementName;
    std::string rewardName = "Reward";
    int rewardAmount = 1;
};

// The SDK's error record; the game only uses its text form.
struct AdError {
    int code = 0;
    std::string description;
    std::string ToString() const;
};

// The ad-mediation SDK: starts the ad units, answers availability and capping questions, shows
// ads and reports what happened through its events. Events are delivered on the main thread,
// between frames (Pump), in the order they happened: a rewarded ad reports its reward before it
// reports its close.
class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;

    virtual void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void ShouldTrackNetworkState(bool track) = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual bool IsRewardedVideoAvailable() = 0;
    virtual bool IsRewardedVideoPlacementCapped(const std::string& placementName) = 0;
    virtual void ShowRewardedVideo(const std::string& placementName) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual bool IsInterstitialPlacementCapped(const std::string& placementName) = 0;
    virtual void ShowInterstitial(const std::string& placementName) = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    // Delivers the events that are due; called once per frame before anything else runs.
    virtual void Pump() {}

    struct RewardedVideoEvents {
        UiEvent<> opened;
        UiEvent<const AdPlacement&> clicked;
        UiEvent<> closed;
        UiEvent<bool> availabilityChanged;
        UiEvent<> started;
        UiEvent<> ended;
        UiEvent<const AdPlacement&> rewarded;
        UiEvent<const AdError&> showFailed;
    };
    struct InterstitialEvents {
        UiEvent<> opened;
        UiEvent<> clicked;
        UiEvent<> closed;
        UiEvent<> showSucceeded;
        UiEvent<const AdError&> loadFailed;
        UiEvent<const AdError&> showFailed;
    };
    RewardedVideoEvents RewardedVideo;
    InterstitialEvents Interstitial;

    // The SDK the game talks to: the local ad network unless one was set (tests set doubles).
    static AdMediationSdk& Current();
    static std::shared_ptr<AdMediationSdk> CurrentShared();
    static void SetCurrent(std::shared_ptr<AdMediationSdk> sdk);
    // The current one if it has been made, else nullptr (for the frame's pump).
    static AdMediationSdk* CurrentIfAny();
    // Where the default (local) network shows its ads; the engine's host sets the canvas screen.
    static void SetDefaultScreen(std::function<std::unique_ptr<AdScreen>()> factory);
};

}  // namespace engine
