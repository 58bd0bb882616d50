#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/sdk/AdMediationSdk.h"

namespace game {

// A component's listeners on the ad SDK's events. The SDK outlives scenes, so each listener holds
// a checked handle to its component (a destroyed one is not called) and Clear removes them all.
class SdkSubscriptions {
public:
    SdkSubscriptions() = default;
    SdkSubscriptions(const SdkSubscriptions&) = delete;
    SdkSubscriptions& operator=(const SdkSubscriptions&) = delete;
    ~SdkSubscriptions() { Clear(); }

    // `event` is one of `sdk`'s events.
    template <class C, class... Args>
    void Add(const std::shared_ptr<engine::AdMediationSdk>& sdk, engine::UiEvent<Args...>& event,
             C& component, void (C::*handler)(Args...)) {
        engine::Ref<C> self = component;
        const auto id = event.AddListener([self, handler](Args... args) {
            if (C* target = self.Get()) {
                (target->*handler)(args...);
            }
        });
        // The SDK may be replaced (tests): a listener on one that is gone went with it.
        std::weak_ptr<engine::AdMediationSdk> weak = sdk;
        _removers.push_back([weak, &event, id] {
            if (const auto alive = weak.lock()) {
                event.RemoveListener(id);
            }
        });
    }
    void Clear() {
        for (auto& remove : _removers) {
            remove();
        }
        _removers.clear();
    }

private:
    std::vector<std::function<void()>> _removers;
};

}  // namespace game
