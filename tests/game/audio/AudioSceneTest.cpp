#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PreferenceStore.h"
#include "game/audio/AudioManager.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/scenes/GameScenes.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

namespace {

// The real scenes from the boot scene on: the manager rides on the kept services and the title
// starts its music, with every clip the game names found among the packaged files.
class AudioSceneTest : public testing_support::EngineTest {
protected:
    AudioSceneTest() {
        engine::PreferenceStore::Open(_data.Path());
        game::RegisterGameScenes();
        engine::SceneManager::LoadSceneAsync(game::SceneBuildIndex::BootScene);
    }
    ~AudioSceneTest() override {
        GetEngine().UnloadEverything();
        engine::PreferenceStore::Close();
    }
    testing_support::TempDirectory _data;
};

TEST_F(AudioSceneTest, TheTitlePlaysItsMusicThroughTheKeptManager) {
    for (int i = 0; i < 60 && engine::SceneManager::GetActiveScene()->GetName() != "TitleScene";
         ++i) {
        Frame();
    }
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->GetName(), "TitleScene");
    Frames(5);
    game::AudioManager* audio = game::AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->SeSources().size(), 8u);
    ASSERT_TRUE(audio->_bgmAudioSource);
    engine::AudioSource& music = *audio->_bgmAudioSource;
    ASSERT_TRUE(music.GetClip());
    EXPECT_EQ(music.GetClip()->GetName(), "Zolvi_OutGame");
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(music.GetLoop());
    EXPECT_GT(music.GetTime(), 0.0f);
    EXPECT_TRUE(Logs().empty()) << Logs().front().text;
}

}  // namespace
