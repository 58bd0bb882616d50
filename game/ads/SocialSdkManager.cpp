/*
 * Brings up the social and attribution SDKs. Awake and each resume share one path: an initialised
 * social SDK is activated directly, otherwise activation waits for the init callback.
 */
#include "game/ads/SocialSdkManager.h"

#include "engine/platform/Settings.h"
#include "engine/sdk/AnalyticsSdks.h"

namespace game {

void SocialSdkManager::Awake() {
    SocialSdkInitialize();
}

void SocialSdkManager::OnApplicationPause(bool paused) {
    if (!paused) {
        SocialSdkInitialize();
    }
}

void SocialSdkManager::SocialSdkInitialize() {
    engine::SocialSdk& sdk = engine::SocialSdk::Current();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    if (!_onInitComplete) {
        // The callback looks the SDK up when it runs and captures nothing, so it does not depend
        // on this component staying alive.
        _onInitComplete = [] { engine::SocialSdk::Current().ActivateApp(); };
    }
    sdk.Init(_onInitComplete);
}

void AttributionStarter::Start() {
    const std::string devKey = engine::Settings::GetString("attribution.devKey");
    engine::AttributionSdk& sdk = engine::AttributionSdk::Current();
    sdk.SetDevKey(devKey);
    sdk.InitSdk(devKey, engine::Settings::GetString("attribution.callbackObjectName"));
}

}  // namespace game
