#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace game {

// Starts the social-network SDK and reports an app activation at every launch and every return
// to the foreground.
class SocialSdkManager : public engine::Component {
public:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    void SocialSdkInitialize();

    std::function<void()> _onInitComplete;  // made once, reused for every initialisation
};

// Starts the install-attribution SDK once with the game's developer key (both the key and the
// callback object's name are settings of the build).
class AttributionStarter : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
