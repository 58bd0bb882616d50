#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/host/HouseAdClips.h"
#include "engine/host/LocalAdScreen.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

namespace {

using engine::AdScreen;
using engine::LocalAdScreen;

// The smallest animated image there is: one 1 x 1 frame.
constexpr unsigned char OnePixelGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01,
                                         0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff,
                                         0xff, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                                         0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};

// The house ads come from a resource folder of their own, set up per test.
class LocalAdScreenTest : public testing_support::EngineTest {
protected:
    ~LocalAdScreenTest() override { engine::Resources::SetRoot(SLINGCLIMB_SOURCE_ASSETS_DIR); }

    void Clip(const std::string& name) {
        _root.Write(std::string(LocalAdScreen::ClipFolder) + "/" + name,
                    std::string(reinterpret_cast<const char*>(OnePixelGif), sizeof OnePixelGif));
    }
    std::string Broken(const std::string& name) {
        return _root.Write(std::string(LocalAdScreen::ClipFolder) + "/" + name, "not a video")
            .string();
    }
    void UseRoot() { engine::Resources::SetRoot(_root.Path()); }

    static engine::VideoPlayer* Player() {
        auto players = engine::FindObjectsOfType<engine::VideoPlayer>(true);
        return players.empty() ? nullptr : players.front();
    }
    // Whether the still ad (the game's art with a headline) is on screen.
    static bool StillShown() {
        for (engine::Text* text : engine::FindObjectsOfType<engine::Text>(true)) {
            if (text->GetGameObject().GetName() == "Headline") {
                return text->GetGameObject().IsActiveInHierarchy();
            }
        }
        return false;
    }

    testing_support::TempDirectory _root;
};

// Every clip that plays is handed out in turn; one that cannot be played is named once, however
// often the ads come round, and left out.
TEST_F(LocalAdScreenTest, ClipsPlayInTurnAndAFileThatCannotPlayIsNamedOnce) {
    Clip("a.gif");
    const std::string broken = Broken("b.webm");
    Clip("c.gif");
    UseRoot();
    engine::HouseAdClips clips(LocalAdScreen::ClipFolder);
    ASSERT_EQ(clips.Count(), 2u);
    const auto first = clips.Next();
    const auto second = clips.Next();
    EXPECT_NE(first, second);
    EXPECT_EQ(clips.Next(), first);
    EXPECT_EQ(CountLog("house ad " + broken + ": cannot be played; the still ad is shown instead"),
              1);
}

// A full-screen ad plays a clip and reports its length; with none that plays it shows the
// game's art and reports none, so the network counts down its own length. The game's sounds
// pause while it is up.
struct AdCase {
    bool withClip;
    AdScreen::Kind kind;
};

class LocalAdScreenShowTest : public LocalAdScreenTest,
                              public testing::WithParamInterface<AdCase> {};

TEST_P(LocalAdScreenShowTest, AnAdPlaysAClipOrFallsBackToTheStillPicture) {
    const AdCase c = GetParam();
    if (c.withClip) {
        Clip("a.gif");
    } else {
        Broken("a.webm");
    }
    UseRoot();
    engine::AudioSamples samples;
    samples.data.assign(engine::AudioSamples::Rate * engine::AudioSamples::Channels, 0);
    auto& music = engine::GameObject::Create("Music").AddComponent<engine::AudioSource>();
    music.SetClip(engine::AudioClip::FromSamples("music", std::move(samples)));
    music.SetLoop(true);
    music.Play();
    LocalAdScreen screen;
    const double length = screen.Open(c.kind, "DefaultInterstitial");
    EXPECT_FALSE(music.IsPlaying());
    engine::VideoPlayer* player = Player();
    ASSERT_NE(player, nullptr);
    if (c.withClip) {
        EXPECT_GT(length, 0.0);
        EXPECT_TRUE(player->IsPlaying());
        EXPECT_TRUE(player->GetGameObject().IsActiveInHierarchy());
        EXPECT_FALSE(StillShown());
    } else {
        EXPECT_EQ(length, 0.0);
        EXPECT_FALSE(player->GetGameObject().IsActiveInHierarchy());
        EXPECT_TRUE(StillShown());
    }
    screen.Close();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->GetClip(), nullptr);
}

// In a window of another shape the clip keeps its own: the texture takes the window's shape and
// the clip is fitted inside it.
TEST_F(LocalAdScreenTest, TheClipKeepsItsShapeInAWindowOfAnotherShape) {
    Clip("a.gif");
    UseRoot();
    struct Case {
        int width, height, textureWidth, textureHeight;
    };
    LocalAdScreen screen;  // one screen, as the window changes between its ads
    for (const Case c :
         {Case{540, 960, 720, 1280}, Case{1920, 1080, 2275, 1280}, Case{500, 1200, 720, 1728}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        engine::Screen::SetSize(c.width, c.height);
        screen.Open(AdScreen::Kind::Rewarded, "Game_Over");
        const auto& texture = Player()->GetTargetTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetWidth(), c.textureWidth);
        EXPECT_EQ(texture->GetHeight(), c.textureHeight);
        screen.Close();
    }
    engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
}

INSTANTIATE_TEST_SUITE_P(Ads, LocalAdScreenShowTest,
                         testing::Values(AdCase{true, AdScreen::Kind::Rewarded},
                                         AdCase{true, AdScreen::Kind::Interstitial},
                                         AdCase{false, AdScreen::Kind::Rewarded}),
                         [](const testing::TestParamInfo<AdCase>& info) {
                             return std::string(info.param.kind == AdScreen::Kind::Rewarded
                                                    ? "Rewarded"
                                                    : "Interstitial") +
                                    (info.param.withClip ? "Clip" : "Still");
                         });

}  // namespace
