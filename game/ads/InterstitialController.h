#pragma once

#include <string>

#include "game/ads/SdkSubscriptions.h"

namespace game {

// Drives the interstitial unit: marks a video as playing while one is on screen.
class InterstitialController : public engine::Component {
public:
    void Initialize();
    void Show(const std::string& placementName);
    void OnDestroy() override { _subscriptions.Clear(); }

private:
    void OnInterstitialAdOpenedEvent();
    void OnInterstitialAdClickedEvent();
    void OnInterstitialAdClosedEvent();
    void OnInterstitialAdShowSucceededEvent();
    void OnInterstitialAdLoadFailedEvent(const engine::AdError& error);
    void OnInterstitialAdShowFailedEvent(const engine::AdError& error);

    SdkSubscriptions _subscriptions;
};

// Drives the banner unit: loaded once at start-up at the bottom of the screen.
class BannerController : public engine::Component {
public:
    void Initialize();
    void Show();
    void Hide();
};

}  // namespace game
