/*
 * Pumps the ad SDK and then the social SDK each frame, skipping one whose CurrentIfAny returns
 * null.
 */
#include "engine/sdk/AdSdkSystem.h"

#include "engine/sdk/AdMediationSdk.h"
#include "engine/sdk/AnalyticsSdks.h"

namespace engine {

void AdSdkSystem::BeginFrame() {
    if (AdMediationSdk* sdk = AdMediationSdk::CurrentIfAny()) {
        sdk->Pump();
    }
    if (SocialSdk* social = SocialSdk::CurrentIfAny()) {
        social->Pump();
    }
}

}  // namespace engine
