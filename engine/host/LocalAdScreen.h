#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/sdk/AdScreen.h"

namespace engine {

class Text;

// The local ad network's screen: a canvas above everything else that survives scene changes,
// with the full-screen house ad (countdown, skip and close buttons) and the banner strip at the
// bottom. Its objects are made on first use.
class LocalAdScreen : public AdScreen {
public:
    void SetCallbacks(Callbacks callbacks) override { _callbacks = std::move(callbacks); }
    void Open(Kind kind, const std::string& placementName) override;
    void Update(double remaining, bool canClose, bool rewardEarned) override;
    void Close() override;
    void SetBannerShown(bool shown) override;

private:
    void Build();

    Callbacks _callbacks;
    Kind _kind = Kind::Rewarded;
    Ref<GameObject> _root;
    Ref<GameObject> _panel;
    Ref<GameObject> _closeButton;
    Ref<GameObject> _skipButton;
    Ref<Text> _countdown;
    Ref<Text> _headline;
    Ref<GameObject> _banner;
};

}  // namespace engine
