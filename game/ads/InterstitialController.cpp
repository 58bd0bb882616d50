/*
 * Turns the SDK's interstitial events into the shared AdManager::IsPlayingVideo flag, and passes
 * banner calls straight to the SDK. Initialize has to run before Show, because the flag raised by
 * Show is lowered only by the event handlers. AdManager's interstitial routine resumes once the
 * flag is down.
 */
#include "game/ads/InterstitialController.h"

#include "engine/core/Log.h"
#include "game/ads/AdManager.h"

namespace game {
namespace {

// The SDK can report an event when no AdManager exists any more, so the instance is looked up and
// tested each time.
void VideoEnded() {
    if (AdManager* ads = AdManager::Instance()) {
        ads->IsPlayingVideo = false;
    }
}

}  // namespace

void InterstitialController::Initialize() {
    // Dropping the old listeners first makes a repeated Initialize harmless; otherwise each event
    // would reach its handler once per call.
    _subscriptions.Clear();
    const auto sdk = engine::AdMediationSdk::CurrentShared();
    auto& events = sdk->Interstitial;
    using C = InterstitialController;
    _subscriptions.Add(sdk, events.opened, *this, &C::OnInterstitialAdOpenedEvent);
    _subscriptions.Add(sdk, events.clicked, *this, &C::OnInterstitialAdClickedEvent);
    _subscriptions.Add(sdk, events.closed, *this, &C::OnInterstitialAdClosedEvent);
    _subscriptions.Add(sdk, events.showSucceeded, *this, &C::OnInterstitialAdShowSucceededEvent);
    _subscriptions.Add(sdk, events.loadFailed, *this, &C::OnInterstitialAdLoadFailedEvent);
    _subscriptions.Add(sdk, events.showFailed, *this, &C::OnInterstitialAdShowFailedEvent);
}

// The flag goes up before the SDK call. Set afterwards, it would overwrite a failure reported
// during that call, and the waiting routine would not end.
void InterstitialController::Show(const std::string& placementName) {
    if (AdManager* ads = AdManager::Instance()) {
        ads->IsPlayingVideo = true;
    }
    engine::AdMediationSdk::Current().ShowInterstitial(placementName);
}

void InterstitialController::OnInterstitialAdOpenedEvent() {
    engine::Log::Info("OnInterstitialAdOpenedEvent");
}

void InterstitialController::OnInterstitialAdClickedEvent() {
    engine::Log::Info("OnInterstitialAdClickedEvent");
}

void InterstitialController::OnInterstitialAdClosedEvent() {
    engine::Log::Info("OnInterstitialAdClosedEvent");
    VideoEnded();
}

// The flag stays up here, because a successful show means that the ad has appeared, not that it
// has gone.
void InterstitialController::OnInterstitialAdShowSucceededEvent() {
    engine::Log::Info("OnInterstitialAdShowSucceededEvent");
}

void InterstitialController::OnInterstitialAdLoadFailedEvent(const engine::AdError& error) {
    engine::Log::Error(error.ToString());
    VideoEnded();
}

// A show that fails may bring no close event, so the flag must be lowered here as well.
void InterstitialController::OnInterstitialAdShowFailedEvent(const engine::AdError& error) {
    engine::Log::Error(error.ToString());
    VideoEnded();
}

// Show and Hide do not load anything themselves, so this has to come before them.
void BannerController::Initialize() {
    engine::AdMediationSdk::Current().LoadBanner(engine::BannerSize::Smart,
                                                 engine::BannerPosition::Bottom);
}

void BannerController::Show() {
    engine::AdMediationSdk::Current().DisplayBanner();
}

void BannerController::Hide() {
    engine::AdMediationSdk::Current().HideBanner();
}

}  // namespace game
