#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class RawImage;
class RenderTexture;
class VideoPlayer;
}  // namespace engine

namespace game {

// Plays a packaged clip in place of a rewarded ad and grants the reward at its end; game time
// stands still and the music pauses while it plays. The component removes its canvas when it
// starts, so it can only serve before that.
class DummyVideoController : public engine::Component {
public:
    static constexpr int TextureWidth = 720;
    static constexpr int TextureHeight = 1280;
    static constexpr int TextureDepth = 24;
    static constexpr const char* TextureName = "dummy_ad_render_texture";
    static constexpr const char* ClipFolder = "ExcludeBuild/DummyAd";

    void Start() override;
    void OnDestroy() override;
    void ShowDummyRewardVideo(std::function<void()> rewardAction);

    // Scene content.
    engine::Ref<engine::GameObject> _dummyMovieCanvasObject;
    engine::Ref<engine::RawImage> _rawImage;
    engine::Ref<engine::VideoPlayer> _videoPlayer;

private:
    void OnCompletedDummyVideo(engine::VideoPlayer& videoPlayer);

    std::shared_ptr<engine::RenderTexture> _renderTexture;
    float _currentTimeScale = 1.0f;
    std::function<void()> _rewardAction;
    std::uint64_t _loopListener = 0;
};

}  // namespace game
