/*
 * Plays a three-picture clip made in memory into a small render texture and checks which picture
 * shows when, how often the end is reported, and what a released, remade or replaced target
 * receives. The fixture joins clip, target and end counter to the player; tests then call Play,
 * step frames of 1/60 s and read single pixels. The last test loads a broken file through
 * Resources instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/video/VideoPlayer.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

namespace {

using engine::RenderTexture;
using engine::VideoClip;
using engine::VideoPlayer;

std::shared_ptr<engine::Texture> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto t = std::make_shared<engine::Texture>(2, 2);
    // Four bytes make a pixel, in the order red, green, blue, alpha.
    for (std::size_t i = 0; i < t->Pixels().size(); i += 4) {
        t->Pixels()[i] = r;
        t->Pixels()[i + 1] = g;
        t->Pixels()[i + 2] = b;
        t->Pixels()[i + 3] = 255;
    }
    return t;
}

class VideoPlayerTest : public testing_support::EngineTest {
protected:
    // The pictures last 0.1, 0.1 and 0.3 s, so they start at 0, 0.1 and 0.2 s and the clip ends at
    // 0.5 s.
    VideoPlayerTest()
        : clip(std::make_shared<VideoClip>(
              "ad", std::vector{Solid(255, 0, 0), Solid(0, 255, 0), Solid(0, 0, 255)},
              std::vector{0.1, 0.1, 0.3})),
          target(std::make_shared<RenderTexture>(8, 4, 24, "dummy_ad_render_texture")),
          player(engine::GameObject::Create("player").AddComponent<VideoPlayer>()) {
        player.SetClip(clip);
        player.SetTargetTexture(target);
        player.LoopPointReached().AddListener([this](VideoPlayer& p) {
            ++ends;
            EXPECT_EQ(&p, &player);
        });
    }
    std::shared_ptr<VideoClip> clip;
    std::shared_ptr<RenderTexture> target;
    VideoPlayer& player;
    int ends = 0;
};

TEST_F(VideoPlayerTest, PlaysFramesIntoTheTargetInRealTimeAndReportsTheEnd) {
    EXPECT_NEAR(clip->GetLength(), 0.5, 1e-9);
    engine::Time::SetTimeScale(0.0f);  // a video plays while game time stands still
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    // Frames are fitted inside 8 x 4: a 4 x 4 square in the middle, black bars beside it.
    EXPECT_EQ(target->PixelAt(4, 2), 0xff0000ffu);
    // The 2 x 2 picture is doubled to 4 x 4 and centred, (8 - 4) / 2 = 2 columns in. It fills
    // columns 2 to 5, so x 4 is picture and x 0 is bar.
    EXPECT_EQ(target->PixelAt(0, 2), 0x000000ffu);
    Frames(9);  // 0.15 s
    EXPECT_EQ(target->PixelAt(4, 2), 0x00ff00ffu);
    Frames(20);  // 0.483 s
    EXPECT_EQ(target->PixelAt(4, 2), 0x0000ffffu);
    EXPECT_EQ(ends, 0);
    Frame();  // 0.5 s: the end
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player.IsPlaying());
    Frames(10);
    EXPECT_EQ(ends, 1);
    engine::Time::SetTimeScale(1.0f);

    // Looping: the event fires at every pass and playing goes on.
    player.Stop();
    player.SetLooping(true);
    player.Play();
    // 61 frames are 1.017 s, just past two passes of 0.5 s, which takes the count from 1 to 3.
    Frames(61);
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(VideoPlayerTest, ReleasedTargetAndStopAreSafe) {
    player.Play();
    // The player keeps running with a target that has no size. Its name and depth survive the
    // release, and Create brings back the old width.
    target->Release();
    EXPECT_FALSE(target->IsCreated());
    EXPECT_EQ(target->GetWidth(), 0);
    Frames(3);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(target->GetName(), "dummy_ad_render_texture");
    EXPECT_EQ(target->GetDepth(), 24);
    target->Create();
    EXPECT_EQ(target->GetWidth(), 8);
}

TEST_F(VideoPlayerTest, ATargetMadeAgainOrReplacedShowsTheCurrentFrameAtOnce) {
    player.Play();
    ASSERT_EQ(target->PixelAt(4, 2), 0xff0000ffu);
    // Released and made again while the same frame shows: cleared pixels must be filled again.
    target->Release();
    target->Create();
    // This is 0.017 s into a picture lasting 0.1 s, so the picture itself has not changed. A
    // player that wrote only on such a change would leave the target cleared.
    Frame();
    EXPECT_EQ(target->PixelAt(4, 2), 0xff0000ffu);
    // A fresh target in place of the old one (possibly at the same address) gets the frame too.
    target.reset();
    // The fixture's and the player's references are both given up before the new target is made,
    // which is what lets its memory be used again. Comparing bare addresses could then mistake the
    // new target for the old.
    player.SetTargetTexture(nullptr);
    auto fresh = std::make_shared<RenderTexture>(8, 4, 24, "again");
    player.SetTargetTexture(fresh);
    Frame();
    EXPECT_EQ(fresh->PixelAt(4, 2), 0xff0000ffu);
}

TEST_F(VideoPlayerTest, ABrokenClipFileFailsWithAMessage) {
    const testing_support::TempDirectory temp;
    const auto& root = temp.Path();
    std::filesystem::create_directories(root / "ExcludeBuild" / "DummyAd");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(root / "ExcludeBuild" / "DummyAd" / "broken.gif") << "GIF89a but not really";
    engine::Resources::SetRoot(root);
    engine::RegisterVideoLoaders();
    EXPECT_TRUE(engine::Resources::LoadAll<VideoClip>("ExcludeBuild/DummyAd").empty());
    // A failed load gives no clip and one log entry, which has to name the file.
    ASSERT_EQ(Logs().size(), 1u);
    EXPECT_NE(Logs()[0].text.find("broken.gif"), std::string::npos);
}

}  // namespace
