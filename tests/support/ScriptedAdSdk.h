/*
 * Stands in for the ad SDK by noting each call as a line of text and answering queries from public
 * flags. A test sets the flags, runs the code under test and then looks at the calls, whose order
 * is kept. The flags change only when the test changes them.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/sdk/AdMediationSdk.h"

namespace testing_support {

// An ad SDK whose answers the test sets and whose events the test fires; it records every call.
class ScriptedAdSdk : public engine::AdMediationSdk {
public:
    // By default both kinds of ad are ready and not capped, so a test sets only what it wants to
    // go wrong.
    bool rewardedAvailable = true;
    bool rewardedCapped = false;
    bool interstitialReady = true;
    bool interstitialCapped = false;
    std::vector<std::string> calls;

    void Init(const std::string& appKey, const std::vector<engine::AdUnit>& units) override {
        // Of the units only the number is kept: key "k" with two units gives "Init k 2".
        calls.push_back("Init " + appKey + " " + std::to_string(units.size()));
    }
    void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
    void ShouldTrackNetworkState(bool) override { calls.push_back("ShouldTrackNetworkState"); }
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "Pause" : "Resume"); }
    // Queries are recorded as well, so a comparison of the full list also has to name the checks
    // made before an ad is shown.
    bool IsRewardedVideoAvailable() override {
        calls.push_back("IsRewardedVideoAvailable");
        return rewardedAvailable;
    }
    // The placement is neither used nor recorded; one flag answers for all of them.
    bool IsRewardedVideoPlacementCapped(const std::string&) override {
        calls.push_back("IsRewardedVideoPlacementCapped");
        return rewardedCapped;
    }
    void ShowRewardedVideo(const std::string& placement) override {
        calls.push_back("ShowRewardedVideo " + placement);
    }
    // Leaves interstitialReady as it is; loading does not make an ad ready by itself.
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    bool IsInterstitialReady() override {
        calls.push_back("IsInterstitialReady");
        return interstitialReady;
    }
    bool IsInterstitialPlacementCapped(const std::string&) override {
        calls.push_back("IsInterstitialPlacementCapped");
        return interstitialCapped;
    }
    void ShowInterstitial(const std::string& placement) override {
        calls.push_back("ShowInterstitial " + placement);
    }
    void LoadBanner(engine::BannerSize, engine::BannerPosition) override {
        calls.push_back("LoadBanner");
    }
    void DisplayBanner() override { calls.push_back("DisplayBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }

    // The whole line has to match, so a show call is found only together with its placement, as in
    // "ShowInterstitial " followed by the name.
    bool Called(const std::string& call) const {
        for (const auto& c : calls) {
            if (c == call) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace testing_support
