#pragma once

#include <functional>
#include <string>

namespace engine {

// Where an ad network shows its ads. The network says what is on screen; the screen reports the
// player's close and click through the callbacks it was given.
class AdScreen {
public:
    enum class Kind { Rewarded, Interstitial };
    struct Callbacks {
        std::function<void()> close;
        std::function<void()> click;
    };

    virtual ~AdScreen() = default;
    virtual void SetCallbacks(Callbacks callbacks) = 0;
    // Returns the length in seconds of the clip it plays, or 0 when it shows a still picture.
    virtual double Open(Kind kind, const std::string& placementName) = 0;
    // `remaining`: seconds until the reward (rewarded) or until it may be closed (interstitial).
    virtual void Update(double remaining, bool canClose, bool rewardEarned) = 0;
    virtual void Close() = 0;
    virtual void SetBannerShown(bool shown) = 0;
};

}  // namespace engine
