#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/host/HouseAdClips.h"
#include "engine/sdk/AdScreen.h"

namespace engine {

class AudioSource;
class RawImage;
class Text;
class VideoPlayer;

// The local ad network's screen: a canvas above everything else that survives scene changes,
// with the full-screen house ad (a clip of the game with its sound, the countdown, skip and close
// buttons) and the banner strip at the bottom. Its objects are made on first use. The clips are
// the game's packaged house ads; with none that plays it shows the game's art instead. While a
// full-screen ad is up the game's own sounds are paused, as a phone does when an ad takes over.
class LocalAdScreen : public AdScreen {
public:
    // The house ads the game packages (its dummy reward video plays the same ones).
    static constexpr const char* ClipFolder = "ExcludeBuild/DummyAd";

    void SetCallbacks(Callbacks callbacks) override { _callbacks = std::move(callbacks); }
    double Open(Kind kind, const std::string& placementName) override;
    void Update(double remaining, bool canClose, bool rewardEarned) override;
    void Close() override;
    void SetBannerShown(bool shown) override;

private:
    void Build();
    void FitTarget();
    void PauseGameSounds();
    void ResumeGameSounds();

    Callbacks _callbacks;
    Kind _kind = Kind::Rewarded;
    Ref<GameObject> _root;
    Ref<GameObject> _panel;
    Ref<GameObject> _closeButton;
    Ref<GameObject> _skipButton;
    Ref<Text> _countdown;
    Ref<Text> _headline;
    Ref<GameObject> _still;  // the art shown when no clip plays
    Ref<VideoPlayer> _player;
    Ref<RawImage> _surface;
    Ref<GameObject> _banner;
    std::vector<Ref<AudioSource>> _pausedSounds;
    HouseAdClips _clips{ClipFolder};
};

}  // namespace engine
