#include "game/ads/DummyVideoController.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/video/RenderTexture.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "game/audio/AudioManager.h"
#include "game/frame/LinqExtensions.h"

namespace game {

void DummyVideoController::Start() {
    if (engine::GameObject* canvas = _dummyMovieCanvasObject.Get()) {
        engine::Destroy(*canvas);
    }
}

// A listener id of 0 means that none was registered. The player is tested too, because it may be
// destroyed before this component.
void DummyVideoController::OnDestroy() {
    if (engine::VideoPlayer* player = _videoPlayer.Get(); player != nullptr && _loopListener) {
        player->LoopPointReached().RemoveListener(_loopListener);
    }
}

void DummyVideoController::ShowDummyRewardVideo(std::function<void()> rewardAction) {
    _rewardAction = std::move(rewardAction);
    // Remembered before the freeze so that completion restores the speed in use and not a fixed 1:
    // a game running at 2.0 goes to 0.0 and back to 2.0.
    _currentTimeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PauseBgm();
    }
    _renderTexture = std::make_shared<engine::RenderTexture>(TextureWidth, TextureHeight,
                                                             TextureDepth, TextureName);
    if (engine::RawImage* image = _rawImage.Get()) {
        image->SetTexture(_renderTexture);
    }
    engine::VideoPlayer* player = _videoPlayer.Get();
    if (player != nullptr) {
        player->SetTargetTexture(_renderTexture);
    }
    if (engine::GameObject* canvas = _dummyMovieCanvasObject.Get()) {
        canvas->SetActive(true);
    }
    if (player == nullptr) {
        return;
    }
    // Completion clears the clip, so a later show draws a new random one; a clip already set on
    // the player is used as it is.
    if (!player->GetClip()) {
        engine::RegisterVideoLoaders();
        auto clip = GetRandom(engine::Resources::LoadAll<engine::VideoClip>(ClipFolder));
        if (!clip) {
            // With no clip there will be no loop point, so completion runs directly. It restores
            // time and music and still grants the reward.
            OnCompletedDummyVideo(*player);
            return;
        }
        player->SetClip(std::move(clip));
    }
    // Registered once and kept for later shows; adding it each time would complete a single clip
    // several times. The checked handle covers a player that outlives this component.
    if (_loopListener == 0) {
        engine::Ref<DummyVideoController> self = *this;
        _loopListener = player->LoopPointReached().AddListener([self](engine::VideoPlayer& p) {
            if (self) {
                self->OnCompletedDummyVideo(p);
            }
        });
    }
    player->Play();
}

void DummyVideoController::OnCompletedDummyVideo(engine::VideoPlayer& videoPlayer) {
    videoPlayer.Stop();
    engine::Time::SetTimeScale(_currentTimeScale);
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->UnPauseBgm();
    }
    if (_renderTexture) {
        _renderTexture->Release();
        _renderTexture.reset();
    }
    if (engine::RawImage* image = _rawImage.Get()) {
        image->SetTexture(nullptr);
    }
    videoPlayer.SetTargetTexture(nullptr);
    videoPlayer.SetClip(nullptr);
    if (engine::GameObject* canvas = _dummyMovieCanvasObject.Get()) {
        canvas->SetActive(false);
    }
    // The reward runs after everything is restored, since it may start another show. It is moved
    // to a local first, so a new action stored by that show neither gets wiped nor replaces the
    // function being run.
    if (_rewardAction) {
        std::function<void()> reward = std::move(_rewardAction);
        _rewardAction = nullptr;
        reward();
    }
}

}  // namespace game
