#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "game/ads/DummyVideoController.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

namespace {

using game::DummyVideoController;

// The controller with its canvas, raw image and player. It is held back from its Start (which
// removes the canvas, after which nothing can be shown) so that the shows can be driven.
class DummyVideoTest : public testing_support::EngineTest {
protected:
    DummyVideoTest() {
        engine::Resources::SetRoot(_emptyAssets.Path());
        // The batch lasts to the end of the constructor, so the references are filled in and the
        // controller is disabled before its lifecycle calls can run.
        const engine::LifecycleBatch batch;
        auto& canvas = engine::GameObject::Create("DummyMovieCanvas");
        canvas.SetActive(false);
        auto& host = engine::GameObject::Create("DummyVideo");
        _controller = host.AddComponent<DummyVideoController>();
        _controller->_dummyMovieCanvasObject = canvas;
        _controller->_rawImage = engine::GameObject::Create("RawImage", &canvas.GetTransform())
                                     .AddComponent<engine::RawImage>();
        _controller->_videoPlayer = host.AddComponent<engine::VideoPlayer>();
        _controller->SetEnabled(false);
    }
    // A show changes the global time scale, and a test that fails halfway could leave it at zero
    // for the next one.
    ~DummyVideoTest() override { engine::Time::SetTimeScale(1.0f); }

    engine::Ref<DummyVideoController> _controller;
    testing_support::TempDirectory _emptyAssets;
};

TEST_F(DummyVideoTest, WithNoClipAnywhereTheShowEndsAtOnceAndRestoresTheTimeScale) {
    // A scale other than 1 shows that the earlier value is put back, not just a default.
    engine::Time::SetTimeScale(0.5f);
    int rewards = 0;
    _controller->ShowDummyRewardVideo([&] { ++rewards; });
    EXPECT_EQ(rewards, 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_FALSE(_controller->_dummyMovieCanvasObject->IsActiveInHierarchy());
    EXPECT_EQ(_controller->_rawImage->GetTexture(), nullptr);
}

TEST_F(DummyVideoTest, AClipPlaysWithGameTimeStoppedAndPaysOutAtItsEnd) {
    auto frame = std::make_shared<engine::Texture>(4, 4);
    // Two pictures of 0.25 s each make a clip of half a second. It is still playing after 20
    // frames, about 0.33 s, and over after 40, about 0.67 s.
    _controller->_videoPlayer->SetClip(std::make_shared<engine::VideoClip>(
        "ad", std::vector{frame, frame}, std::vector{0.25, 0.25}));
    engine::Time::SetTimeScale(0.75f);
    int rewards = 0;
    _controller->ShowDummyRewardVideo([&] { ++rewards; });
    // With the scale at zero the clip can reach its end only by running on real time.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(_controller->_dummyMovieCanvasObject->IsActiveInHierarchy());
    const auto texture = _controller->_rawImage->GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetName(), "dummy_ad_render_texture");
    EXPECT_EQ(texture->GetWidth(), 720);
    EXPECT_EQ(texture->GetHeight(), 1280);
    Frames(20);  // a third of a second of real time: still playing
    EXPECT_EQ(rewards, 0);
    Frames(20);
    EXPECT_EQ(rewards, 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.75f);
    EXPECT_EQ(_controller->_videoPlayer->GetClip(), nullptr) << "the next show picks again";
    EXPECT_FALSE(_controller->_dummyMovieCanvasObject->IsActiveInHierarchy());
}

// The packaged house ads: each a 10-15 s portrait clip with sound that the show picks, draws into
// its texture while game time stands still, and pays out at the end of.
TEST_F(DummyVideoTest, ThePackagedHouseAdsPlayToTheirEndAndPay) {
    engine::Resources::SetRoot(SLINGCLIMB_SOURCE_ASSETS_DIR);
    engine::RegisterVideoLoaders();
    const auto clips =
        engine::Resources::LoadAll<engine::VideoClip>(DummyVideoController::ClipFolder);
    ASSERT_EQ(clips.size(), 3u);
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip->GetName());
        EXPECT_EQ(clip->GetWidth(), 720);
        EXPECT_EQ(clip->GetHeight(), 1280);
        EXPECT_GE(clip->GetLength(), 10.0);
        EXPECT_LE(clip->GetLength(), 15.0);
        EXPECT_TRUE(clip->HasSound());
    }
    int rewards = 0;
    _controller->ShowDummyRewardVideo([&] { ++rewards; });
    // The show chooses the clip itself, so its length has to be read from the player.
    const auto clip = _controller->_videoPlayer->GetClip();
    ASSERT_NE(clip, nullptr);
    const auto texture = _controller->_rawImage->GetTexture();
    ASSERT_NE(texture, nullptr);
    Frames(120);
    // The point is the centre of the 720 by 1280 texture. The mask leaves out the lowest byte, so
    // a black pixel does not pass on that byte alone.
    EXPECT_NE(texture->PixelAt(360, 640) & 0xffffff00u, 0u) << "a picture is drawn, not black";
    const int frames = static_cast<int>(clip->GetLength() * 60.0);
    // For a clip of 12 s, frames is 720. With the 120 already run this reaches frame 690, 30 short
    // of the end; the 90 after it lead to frame 780, a full second past it.
    Frames(frames - 150);
    EXPECT_EQ(rewards, 0) << "half a second before the end";
    Frames(90);
    EXPECT_EQ(rewards, 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(DummyVideoTest, ItsStartRemovesTheCanvas) {
    // Enabling the controller lets the Start that the fixture held back run at last.
    _controller->SetEnabled(true);
    Frame();
    Frame();
    // The reference itself tests false once the canvas object has been destroyed, which is more
    // than the canvas being inactive.
    EXPECT_FALSE(_controller->_dummyMovieCanvasObject);
}

}  // namespace
