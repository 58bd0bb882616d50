#pragma once

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/sdk/AdMediationSdk.h"
#include "engine/sdk/AdScreen.h"

namespace engine {

// How the local ad network behaves, so that every path of the game's ad handling can be played by
// hand and tested: how often a load fills, how long it takes, how long ads last, how often a
// placement may show, and whether the network is offline. Times are in real seconds.
struct LocalAdNetworkConfig {
    double fillRate = 1.0;     // 0: never fills, 1: always fills
    double loadSeconds = 0.5;  // from a load request to its answer
    // Length of a rewarded ad; the reward comes at its end. 0: as long as the clip the screen
    // plays (5 s when it shows a still picture).
    double rewardedSeconds = 0.0;
    double interstitialCloseDelaySeconds = 2.0;  // before an interstitial can be closed
    int maxPerSession = 0;                       // per placement; 0: no limit
    double minSecondsBetween = 0.0;              // per placement, from one show to the next
    bool offline = false;                        // every load and show fails as with no network
    bool autoClose = false;  // an ad closes itself once it can (unattended runs)
    unsigned seed = 1;       // of the fill draws, so that runs repeat

    // The "ads.network.*" settings; a bad value is warned about and its default kept.
    static LocalAdNetworkConfig FromSettings();
};

// The desktop ad network: house ads shown on a full-screen canvas above the game. A rewarded ad
// counts down and pays out at its end (closing it earlier forfeits the reward); an interstitial
// can be closed after a short delay; the banner is a strip at the bottom of the screen.
class LocalAdNetwork : public AdMediationSdk {
public:
    using Clock = std::function<double()>;
    // `clock` gives real seconds (the engine's unscaled time by default); `screen` shows the ads
    // (none: ads are shown nowhere, for tests).
    LocalAdNetwork(LocalAdNetworkConfig config, Clock clock, std::unique_ptr<AdScreen> screen);
    ~LocalAdNetwork() override;

    void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) override;
    void ValidateIntegration() override;
    void ShouldTrackNetworkState(bool track) override;
    void OnApplicationPause(bool paused) override;

    bool IsRewardedVideoAvailable() override;
    bool IsRewardedVideoPlacementCapped(const std::string& placementName) override;
    void ShowRewardedVideo(const std::string& placementName) override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() override;
    bool IsInterstitialPlacementCapped(const std::string& placementName) override;
    void ShowInterstitial(const std::string& placementName) override;

    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;

    void Pump() override;

    // What the player does on the ad screen (the screen's buttons call these).
    void CloseAd();
    void ClickAd();

    const LocalAdNetworkConfig& Config() const { return _config; }
    void SetOffline(bool offline) { _config.offline = offline; }
    bool IsShowing() const { return _showing != Showing::None; }
    bool IsBannerShown() const { return _bannerShown; }

    // What the network has shown this session (for the state report).
    struct Counts {
        int rewardedShown = 0;
        int rewardsPaid = 0;
        int interstitialsShown = 0;
    };
    const Counts& GetCounts() const { return _shown; }

private:
    enum class Showing { None, Rewarded, Interstitial };
    enum class LoadState { Idle, Loading, Ready };

    void Queue(std::function<void()> event);
    bool Fills();
    bool Capped(const std::string& placementName) const;
    void CountShow(const std::string& placementName);
    void StartRewardedLoad();
    void Advance(double now);
    void Finish();

    LocalAdNetworkConfig _config;
    Clock _clock;
    std::unique_ptr<AdScreen> _screen;
    std::minstd_rand _random;
    std::vector<std::function<void()>> _events;
    std::vector<std::function<void()>> _due;  // kept, so that a quiet frame allocates nothing
    bool _started = false;
    bool _paused = false;

    LoadState _rewarded = LoadState::Idle;
    double _rewardedLoadDone = 0.0;
    LoadState _interstitial = LoadState::Idle;
    double _interstitialLoadDone = 0.0;
    bool _bannerLoading = false;
    double _bannerLoadDone = 0.0;
    bool _bannerWanted = true;
    bool _bannerShown = false;

    Showing _showing = Showing::None;
    AdPlacement _placement;
    double _shownAt = 0.0;
    double _rewardedLength = 0.0;
    bool _rewardEarned = false;

    struct PlacementCount {
        int shows = 0;
        double lastShow = 0.0;
    };
    std::map<std::string, PlacementCount> _counts;
    Counts _shown;
};

}  // namespace engine
