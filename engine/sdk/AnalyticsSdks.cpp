/*
 * Keeps one social and one attribution SDK for the whole process, and implements the desktop
 * versions, which write journal lines. Current fills an empty slot with the desktop version;
 * SetCurrent replaces whatever is there. The social Init queues its completion, so IsInitialized
 * stays false and the callback waits until Pump is called.
 */
#include "engine/sdk/AnalyticsSdks.h"

#include "engine/sdk/AnalyticsJournal.h"

namespace engine {
namespace {

std::shared_ptr<SocialSdk>& SocialSlot() {
    static std::shared_ptr<SocialSdk> sdk;
    return sdk;
}

std::shared_ptr<AttributionSdk>& AttributionSlot() {
    static std::shared_ptr<AttributionSdk> sdk;
    return sdk;
}

}  // namespace

SocialSdk& SocialSdk::Current() {
    if (!SocialSlot()) {
        SocialSlot() = std::make_shared<LocalSocialSdk>();
    }
    return *SocialSlot();
}

// Passing null empties the slot, and the next Current then builds a fresh desktop SDK.
void SocialSdk::SetCurrent(std::shared_ptr<SocialSdk> sdk) {
    SocialSlot() = std::move(sdk);
}

SocialSdk* SocialSdk::CurrentIfAny() {
    return SocialSlot().get();
}

AttributionSdk& AttributionSdk::Current() {
    if (!AttributionSlot()) {
        AttributionSlot() = std::make_shared<LocalAttributionSdk>();
    }
    return *AttributionSlot();
}

void AttributionSdk::SetCurrent(std::shared_ptr<AttributionSdk> sdk) {
    AttributionSlot() = std::move(sdk);
}

void LocalSocialSdk::Init(std::function<void()> onInitComplete) {
    AnalyticsJournal::Append("social", "initialize");
    _pending.push_back([this, onInitComplete = std::move(onInitComplete)] {
        _initialized = true;
        if (onInitComplete) {
            onInitComplete();
        }
    });
}

void LocalSocialSdk::ActivateApp() {
    AnalyticsJournal::Append("social", "activateApp");
}

void LocalSocialSdk::Pump() {
    if (_pending.empty()) {
        return;
    }
    std::vector<std::function<void()>> due;
    // The batch is moved out before it runs: a callback that calls Init appends to _pending, which
    // must not be the vector being looped over.
    due.swap(_pending);
    for (auto& callback : due) {
        callback();
    }
}

void LocalAttributionSdk::SetDevKey(const std::string& devKey) {
    // The key itself is a secret of the build: it is never written anywhere.
    _hasKey = !devKey.empty();
}

void LocalAttributionSdk::InitSdk(const std::string& devKey,
                                  const std::string& callbackObjectName) {
    // A key given earlier through SetDevKey still counts when this one is empty.
    _hasKey = _hasKey || !devKey.empty();
    AnalyticsJournal::Append("attribution", _hasKey
                                                ? "start (callbacks: " + callbackObjectName + ")"
                                                : "start without a developer key");
}

}  // namespace engine
