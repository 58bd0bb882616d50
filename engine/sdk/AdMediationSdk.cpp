/*
 * Holds one shared ad SDK in a static slot and builds a local ad network there when Current or
 * CurrentShared finds it empty. CurrentIfAny only looks, so polling it creates nothing.
 */
#include "engine/sdk/AdMediationSdk.h"

#include "engine/core/Time.h"
#include "engine/sdk/LocalAdNetwork.h"

namespace engine {
namespace {

std::function<std::unique_ptr<AdScreen>()>& ScreenFactory() {
    static std::function<std::unique_ptr<AdScreen>()> factory;
    return factory;
}

std::shared_ptr<AdMediationSdk>& Slot() {
    static std::shared_ptr<AdMediationSdk> sdk;
    return sdk;
}

}  // namespace

std::string AdError::ToString() const {
    return "code: " + std::to_string(code) + ", description: " + description;
}

AdMediationSdk& AdMediationSdk::Current() {
    return *CurrentShared();
}

std::shared_ptr<AdMediationSdk> AdMediationSdk::CurrentShared() {
    std::shared_ptr<AdMediationSdk>& sdk = Slot();
    if (!sdk) {
        // The screen factory is read only at this moment, so SetDefaultScreen has no effect on a
        // network already built.
        sdk = std::make_shared<LocalAdNetwork>(
            LocalAdNetworkConfig::FromSettings(), [] { return Time::UnscaledTime(); },
            ScreenFactory() ? ScreenFactory()() : nullptr);
    }
    return sdk;
}

void AdMediationSdk::SetDefaultScreen(std::function<std::unique_ptr<AdScreen>()> factory) {
    ScreenFactory() = std::move(factory);
}

void AdMediationSdk::SetCurrent(std::shared_ptr<AdMediationSdk> sdk) {
    // Setting null empties the slot, and the next Current call builds a new local network.
    Slot() = std::move(sdk);
}

AdMediationSdk* AdMediationSdk::CurrentIfAny() {
    return Slot().get();
}

}  // namespace engine
