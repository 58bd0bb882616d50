/*
 * Drives the AudioManager by its public calls and reads the outcome on the engine side: the clip,
 * volume, loop flag and time of its sources, the load state of its clips, and the log. MakeManager
 * runs the one frame that starts the manager, after which Music and Pool reach its sources; two
 * tests build it by hand because they need it before that frame. Playing time moves with Frame and
 * Frames, 1/60 s each, so clip lengths turn into frame counts. Tests that change the settings do
 * so before the manager is made.
 */
#include "AudioManagerFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

namespace audio_test {
namespace {

using engine::AudioClip;
using LoadState = engine::AudioClip::LoadState;
// Counted in the log against the manager's own wording, so rewording a warning there breaks the
// counts here; the first text is also spelled out in the slider test of the debug functions.
constexpr const char* NoFreeSource = "no available audioSource exists.";
constexpr const char* NoPlayingSource = "no playing audioSource exists.";

TEST_F(AudioManagerTest, StartMakesThePoolAndLoadsBothFoldersInPathOrder) {
    struct Row {
        int poolSize;
        std::size_t sources;
    };
    // A negative count gives an empty pool just as 0 does.
    for (const Row row : {Row{1, 1}, Row{4, 4}, Row{0, 0}, Row{-3, 0}}) {
        auto& manager = MakeManager(row.poolSize);
        EXPECT_EQ(manager.SeSources().size(), row.sources) << row.poolSize;
        for (const auto& source : manager.SeSources()) {
            EXPECT_FALSE(source->GetPlayOnAwake());
        }
        // The manager is destroyed and a frame run before the next one is made, so no row meets
        // the pool of the row before.
        engine::Destroy(manager.GetGameObject());
        Frame();
    }
    auto& manager = MakeManager();
    ASSERT_EQ(manager.BgmClips().size(), 2u);
    EXPECT_EQ(manager.BgmClips()[0]->GetName(), "Music_A");
    EXPECT_EQ(manager.BgmClips()[1]->GetName(), "Music_B");
    ASSERT_EQ(manager.SeClips().size(), 3u);
    EXPECT_EQ(manager.SeClips()[0]->GetName(), "Se_Jump");
}

// The required names are set before the frame that starts the manager, since the lists are checked
// during that start. Music_A and Se_Jump are found although their files are WAVs, so the .ogg in
// the message belongs to the path reported and not to the only kind of file accepted.
TEST_F(AudioManagerTest, ARequiredClipWithoutAFileIsReportedWithThePathItWasLookedFor) {
    auto& object = engine::GameObject::Create("AudioManager");
    auto& manager = object.AddComponent<game::AudioManager>();
    manager._requiredBgmClipNames = {"Music_A", "Music_Gone"};
    manager._requiredSeClipNames = {"Se_Jump", "se_short"};
    Frame();
    ASSERT_EQ(Logs().size(), 2u);
    EXPECT_EQ(Logs()[0].text,
              "cannot find audio " + (_root.Path() / "BGM" / "Music_Gone.ogg").string());
    // Se_Short.wav is there, but names are matched with their case, so se_short counts as absent.
    EXPECT_EQ(Logs()[1].text,
              "cannot find audio " + (_root.Path() / "SE" / "se_short.ogg").string());
    EXPECT_EQ(Logs()[1].type, engine::LogType::Warning);
}

// No frame is run after AddComponent, so the manager has not started. Both calls must return
// early, and the effect must do so without the warning about a missing free source.
TEST_F(AudioManagerTest, BeforeItStartsNothingPlays) {
    auto& object = engine::GameObject::Create("AudioManager");
    auto& manager = object.AddComponent<game::AudioManager>();
    manager._bgmAudioSource = object.AddComponent<engine::AudioSource>();
    manager.PlayBgm("Music_A");
    manager.PlaySe("Se_Jump");
    EXPECT_FALSE(Music(manager).IsPlaying());
    EXPECT_TRUE(Logs().empty());
}

// One source: a second effect while the first sounds is dropped, with the warning only at normal
// speed or slower, and the first plays on.
TEST_F(AudioManagerTest, AFullPoolDropsTheNewEffectAndWarnsUnlessFastForwarded) {
    struct Row {
        float timeScale;
        int warnings;
    };
    auto& manager = MakeManager();
    // The limit lies at 1: exactly 1.0 still warns and 1.01 no longer does.
    for (const Row row : {Row{1.0f, 1}, Row{0.5f, 1}, Row{0.0f, 1}, Row{2.0f, 0}, Row{1.01f, 0}}) {
        // Frees the single source of the row before; otherwise Se_Long itself would be the effect
        // dropped, and its warning would be counted too.
        manager.StopAllSe();
        ClearLogs();
        engine::Time::SetTimeScale(row.timeScale);
        // No frame passes between the two calls, so Se_Long is sure to be sounding when Se_Jump
        // asks for a source, whatever the time scale.
        manager.PlaySe("Se_Long", false, 0.6f);
        manager.PlaySe("Se_Jump");
        EXPECT_EQ(CountLog(NoFreeSource), row.warnings) << row.timeScale;
        EXPECT_EQ(Pool(manager, 0).GetClip()->GetName(), "Se_Long");
        EXPECT_TRUE(Pool(manager, 0).IsPlaying());
        // Still the first effect's volume: a dropped call must not write to the source it could
        // not have.
        EXPECT_FLOAT_EQ(Pool(manager, 0).GetVolume(), 0.6f);
    }
}

TEST_F(AudioManagerTest, AFinishedEffectFreesItsSourceAndALoopingOneNeverDoes) {
    auto& manager = MakeManager(2);
    manager.PlaySe("Se_Short");
    manager.PlaySe("Se_Long", true);
    Frames(12);  // 0.2 s: the short one has ended, the looping one goes on
    EXPECT_FALSE(Pool(manager, 0).IsPlaying());
    manager.PlaySe("Se_Jump");
    // The search starts from the front of the pool, so the freed source 0 is taken again.
    EXPECT_EQ(Pool(manager, 0).GetClip()->GetName(), "Se_Jump");
    // 150 frames are 2.5 s, more than the 2.0 s of Se_Long, so only its loop flag can keep source
    // 1 going; the 0.25 s Se_Jump is long over.
    Frames(150);
    EXPECT_TRUE(Pool(manager, 1).IsPlaying());
    manager.PlaySe("Se_Jump");  // the first source is free again; the looping one is not
    EXPECT_TRUE(Pool(manager, 1).IsPlaying());
    EXPECT_EQ(Pool(manager, 1).GetClip()->GetName(), "Se_Long");
    EXPECT_EQ(CountLog(NoFreeSource), 0);
}

TEST_F(AudioManagerTest, UnknownNamesAreIgnoredSilently) {
    auto& manager = MakeManager();
    manager.PlayBgm("Music_A");
    // Case matters, and music is looked up among the music clips alone, so the name of an effect
    // is as unknown here as a made-up one. A failed lookup leaves the current music running.
    for (const char* name : {"Music_X", "music_a", "", "Se_Jump"}) {
        manager.PlayBgm(name);
        EXPECT_EQ(Music(manager).GetClip()->GetName(), "Music_A") << name;
        EXPECT_TRUE(Music(manager).IsPlaying());
    }
    manager.PlaySe("Music_A");
    manager.PlaySe("se_jump");
    // A null clip shows that the source was never given anything, not merely that it is silent.
    EXPECT_FALSE(Pool(manager, 0).GetClip());
    manager.RemoveSeClip("Se_Nothing");
    manager.RemoveBgmClip("Se_Jump");
    EXPECT_EQ(manager.SeClips().size(), 3u);
    EXPECT_TRUE(Logs().empty());
}

TEST_F(AudioManagerTest, PlayBgmSetsTheSourceAndRestartsTheSameClipFromStartTime) {
    auto& manager = MakeManager();
    manager.PlayBgm("Music_A", false, 0.5f, 0.8f);
    EXPECT_FALSE(Music(manager).GetLoop());
    EXPECT_NEAR(Music(manager).GetTime(), 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(Music(manager).GetVolume(), 0.8f);
    Frames(30);
    // 30 frames are 0.5 s, added to the start time of 0.5 s.
    EXPECT_NEAR(manager.GetBgmTime(), 1.0f, 1e-3);
    // Asking for the clip that is already playing is not ignored: it jumps back from 1.0 s to the
    // new start time and takes the new loop flag.
    manager.PlayBgm("Music_A", true, 0.25f);
    EXPECT_TRUE(Music(manager).GetLoop());
    EXPECT_TRUE(Music(manager).IsPlaying());
    EXPECT_NEAR(manager.GetBgmTime(), 0.25f, 1e-6);

    manager.PauseBgm();
    Frames(30);
    EXPECT_NEAR(manager.GetBgmTime(), 0.25f, 1e-6);
    manager.UnPauseBgm();
    Frames(30);
    // The 30 paused frames do not count: 0.25 s plus the 0.5 s since UnPauseBgm.
    EXPECT_NEAR(manager.GetBgmTime(), 0.75f, 1e-3);
    manager.StopBgm();
    EXPECT_FALSE(Music(manager).IsPlaying());
    // Stopping also takes the clip off the source.
    EXPECT_FALSE(Music(manager).GetClip());
}

TEST_F(AudioManagerTest, StopSeStopsTheFirstHolderInPoolOrderAndWarnsWhenNoneHoldsIt) {
    auto& manager = MakeManager(3);
    // The three calls fill the pool in order: Se_Long in sources 0 and 1, Se_Short in source 2.
    manager.PlaySe("Se_Long");
    manager.PlaySe("Se_Long");
    manager.PlaySe("Se_Short");
    manager.StopSe("Se_Long");
    EXPECT_FALSE(Pool(manager, 0).GetClip());
    EXPECT_TRUE(Pool(manager, 1).IsPlaying());

    Frames(12);  // Se_Short has finished; its source still holds it
    ClearLogs();
    // StopSe goes by the clip a source holds, not by whether it sounds, so a finished effect is
    // cleared without a warning. The second call finds no holder and warns.
    manager.StopSe("Se_Short");
    EXPECT_FALSE(Pool(manager, 2).GetClip());
    EXPECT_TRUE(Logs().empty());
    manager.StopSe("Se_Short");
    EXPECT_EQ(CountLog(NoPlayingSource), 1);

    manager.PlayBgm("Music_A");
    manager.StopAllSe();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(Pool(manager, i).GetClip());
    }
    EXPECT_TRUE(Music(manager).IsPlaying());
}

TEST_F(AudioManagerTest, AddLoadsOnceAndRemoveUnloadsWithoutTouchingTheSources) {
    auto& manager = MakeManager();
    engine::AudioSamples tenth;
    tenth.data.assign(4800 * engine::AudioSamples::Channels, 0);
    const auto extra = AudioClip::FromSamples("Se_Extra", tenth);
    testing_support::WriteSilentWav(_root.Path() / "Other" / "Se_Extra2.wav", 0.2);
    // The clip's name is given apart from its file name, so this clip and `extra` share the name
    // Se_Extra.
    const auto clip = AudioClip::FromFile(_root.Path() / "Other" / "Se_Extra2.wav", "Se_Extra");
    manager.AddSeClip(clip);
    // The same clip again and a null are both passed over: 3 packaged clips and 1 new one make 4.
    manager.AddSeClip(clip);
    manager.AddSeClip(nullptr);
    EXPECT_EQ(manager.SeClips().size(), 4u);
    // Adding a clip asks for its data, which is there only after the next frame.
    EXPECT_EQ(clip->GetLoadState(), LoadState::Loading);
    Frame();
    EXPECT_EQ(clip->GetLoadState(), LoadState::Loaded);

    // Two clips of one name: the first in list order is the one found.
    manager.AddSeClip(extra);
    manager.PlaySe("Se_Extra");
    EXPECT_EQ(Pool(manager, 0).GetClip(), clip);
    manager.StopAllSe();

    manager.PlayBgm("Music_B", true);
    // Held here so that the clip can still be examined once the manager's list has let it go.
    const auto music = Music(manager).GetClip();
    manager.RemoveBgmClip("Music_B");
    EXPECT_EQ(music->GetLoadState(), LoadState::Unloaded);
    EXPECT_TRUE(Music(manager).IsPlaying());
    EXPECT_EQ(Music(manager).GetClip(), music);
    manager.StopBgm();
    // The name is gone from the list, so nothing starts and the source stays empty after StopBgm.
    manager.PlayBgm("Music_B");
    EXPECT_FALSE(Music(manager).GetClip());
    manager.AddBgmClip(music);
    EXPECT_EQ(music->GetLoadState(), LoadState::Loading);
}

TEST_F(AudioManagerTest, VolumesFollowThePlayersSettings) {
    UseSettings(R"({"audio": {"musicVolume": 0.5, "soundVolume": 0.25}})");
    auto& manager = MakeManager();
    manager.PlayBgm("Music_A", true, 0.0f, 1.0f);
    manager.PlaySe("Se_Jump", false, 0.6f);
    // Asked volume times setting: 1.0 x 0.5 for the music, 0.6 x 0.25 = 0.15 for the effect.
    EXPECT_FLOAT_EQ(Music(manager).GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(Pool(manager, 0).GetVolume(), 0.15f);
}

// The mute silences what plays and what starts while it is on (the engine's other sound, the
// ads' clips, too), keeps everything playing underneath, gives back the asked volumes when it
// goes off, and is saved for the next start.
TEST_F(AudioManagerTest, MuteSilencesMusicAndEffectsAndIsRestoredAtTheNextStart) {
    UseSettings(R"({"audio": {"musicVolume": 0.5, "soundVolume": 0.25}})");
    auto& manager = MakeManager(2);
    manager.PlayBgm("Music_A");
    manager.PlaySe("Se_Long", false, 0.6f);
    manager.SetMute(true);
    // Started under the mute, yet its asked volume is remembered: after the mute it sounds at 1.0
    // x 0.25 = 0.25.
    manager.PlaySe("Se_Jump", false, 1.0f);
    EXPECT_FLOAT_EQ(Music(manager).GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Pool(manager, 0).GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Pool(manager, 1).GetVolume(), 0.0f);
    EXPECT_TRUE(Music(manager).IsPlaying() && Pool(manager, 0).IsPlaying());
    auto& audio = GetEngine().GetSystem<engine::AudioSystem>();
    EXPECT_TRUE(audio.IsMuted());

    manager.SetMute(false);
    EXPECT_FALSE(audio.IsMuted());
    EXPECT_FLOAT_EQ(Music(manager).GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(Pool(manager, 0).GetVolume(), 0.15f);
    EXPECT_FLOAT_EQ(Pool(manager, 1).GetVolume(), 0.25f);

    manager.SetMute(true);
    engine::Destroy(manager.GetGameObject());
    Frame();
    // Clears the engine's flag by hand, so that finding it set again proves the new manager
    // restored the saved mute.
    audio.SetMuted(false);
    auto& next = MakeManager();  // a later launch on the same saved data
    EXPECT_TRUE(next.IsMute());
    EXPECT_TRUE(audio.IsMuted());
    next.PlayBgm("Music_B");
    EXPECT_FLOAT_EQ(Music(next).GetVolume(), 0.0f);
}

TEST_F(AudioManagerTest, AVolumeOutOfRangeIsReportedAndTheDefaultUsed) {
    UseSettings(R"({"audio": {"musicVolume": 3.0}})");
    auto& manager = MakeManager();
    manager.PlayBgm("Music_A");
    // 1.0 is the value in the defaults that the fixture lays under the player's file.
    EXPECT_FLOAT_EQ(Music(manager).GetVolume(), 1.0f);
    // Both the file and the key must stand in one message, so that the player's entry can be
    // found; the rest of the wording is left open.
    bool named = false;
    for (const auto& e : Logs()) {
        named |= e.text.find("user/settings.json") != std::string::npos &&
                 e.text.find("audio.musicVolume") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace audio_test
