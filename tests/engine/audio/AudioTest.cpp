#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"
#include "support/WavFile.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using LoadState = engine::AudioClip::LoadState;

using testing_support::WriteSilentWav;

class AudioTest : public testing_support::EngineTest {
protected:
    AudioTest() {
        _root = std::filesystem::temp_directory_path() /
                ("slingclimb_audio_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_root / "SE");
        WriteSilentWav(_root / "SE" / "Se_Jump.wav", 0.5);
        WriteSilentWav(_root / "SE" / "Se_Long.wav", 2.0);
        std::ofstream(_root / "SE" / "Se_Broken.ogg") << "this is not a sound";
        std::filesystem::create_directories(_root / "BGM");
        std::filesystem::copy_file(
            std::filesystem::path(SLINGCLIMB_TEST_DATA_DIR) / "audio" / "tone.ogg",
            _root / "BGM" / "Tone.ogg");  // 0.5 s of 440 Hz, mono 22050 Hz
        engine::Resources::SetRoot(_root);
        engine::RegisterAudioLoaders();
    }
    ~AudioTest() override { std::filesystem::remove_all(_root); }

    AudioSource& MakeSource() {
        return engine::GameObject::Create("source").AddComponent<AudioSource>();
    }
    // Frames until the clip's load has settled (its decoding runs beside the frames).
    void FramesUntilSettled(const AudioClip& clip) {
        for (int i = 0; i < 2000 && clip.GetLoadState() == LoadState::Loading; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    struct DamagedFile {
        const char* file;
        std::string content;
    };
    // Sound files damaged in every way a reader meets (tone.ogg cut or scrambled, and WAVs).
    static std::vector<DamagedFile> DamagedFiles() {
        std::ifstream in(std::filesystem::path(SLINGCLIMB_TEST_DATA_DIR) / "audio" / "tone.ogg",
                         std::ios::binary);
        const std::string good((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const std::size_t audioPage = good.rfind("OggS");  // the headers come before it
        std::string scrambled = good;
        for (std::size_t i = audioPage + 40; i < scrambled.size(); i += 3) {
            scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);
        }
        return {
            {"Empty.ogg", ""},
            {"HeadersOnly.ogg", good.substr(0, audioPage)},
            {"CutInTheAudio.ogg", good.substr(0, audioPage + 200)},
            {"ScrambledAudio.ogg", scrambled},
            {"NotAtAll.ogg", std::string(4000, 'x')},
            {"NotAtAll.wav", std::string(4000, 'x')},
            // A data chunk that claims 2 GB in a file of a few bytes.
            {"Claims.wav", std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0"
                                       "\x80\x3e\0\0\x02\0\x10\0data\xff\xff\xff\x7f\0\0",
                                       46)},
        };
    }
    std::filesystem::path _root;
};

TEST_F(AudioTest, ClipsLoadThroughResourcesWithTheirLengthAndLoadStates) {
    GetEngine().GetSystem<engine::AudioSystem>();
    auto clips = engine::Resources::LoadAll<AudioClip>("SE");
    ASSERT_EQ(clips.size(), 3u);  // path order: Broken, Jump, Long
    auto broken = clips[0];
    auto jump = clips[1];
    EXPECT_EQ(jump->GetName(), "Se_Jump");
    EXPECT_NEAR(jump->GetLength(), 0.5, 1e-6);
    EXPECT_EQ(jump->GetLoadState(), LoadState::Unloaded);

    // A load request completes at the start of the next frame.
    EXPECT_TRUE(jump->LoadAudioData());
    EXPECT_EQ(jump->GetLoadState(), LoadState::Loading);
    Frame();
    EXPECT_EQ(jump->GetLoadState(), LoadState::Loaded);
    EXPECT_TRUE(jump->UnloadAudioData());
    EXPECT_EQ(jump->GetLoadState(), LoadState::Unloaded);

    // A corrupt file: failed at its first use, with a warning naming the file; loading it then
    // fails quietly.
    EXPECT_EQ(broken->GetLoadState(), LoadState::Unloaded) << "nothing is read before a use";
    EXPECT_EQ(broken->GetLength(), 0.0);
    EXPECT_EQ(broken->GetLoadState(), LoadState::Failed);
    EXPECT_TRUE(std::any_of(Logs().begin(), Logs().end(), [](const auto& e) {
        return e.text.find("Se_Broken.ogg") != std::string::npos &&
               e.type == engine::LogType::Warning;
    }));
    EXPECT_FALSE(broken->LoadAudioData());

    // A file that vanished after it was found: the load fails with a message.
    auto longClip = clips[2];
    std::filesystem::remove(_root / "SE" / "Se_Long.wav");
    ClearLogs();
    longClip->LoadAudioData();
    Frame();
    EXPECT_EQ(longClip->GetLoadState(), LoadState::Failed);
    ASSERT_EQ(Logs().size(), 1u);
    EXPECT_NE(Logs()[0].text.find("Se_Long.wav"), std::string::npos);

    // A missing file named directly.
    auto missing = AudioClip::FromFile(_root / "nope.wav", "nope");
    EXPECT_FALSE(missing->CheckFile());
    EXPECT_EQ(missing->GetLoadState(), LoadState::Failed);
}

// Whether a device plays it or not, a damaged sound file is found at its first play: a warning
// names the file and the clip stays silent.
TEST_F(AudioTest, DamagedSoundFilesFailWithAWarningNamingTheFile) {
    for (const DamagedFile& c : DamagedFiles()) {
        const auto path = _root / "Damaged" / c.file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << c.content;
        ClearLogs();
        auto clip = AudioClip::FromFile(path, c.file);
        EXPECT_TRUE(Logs().empty()) << c.file;
        AudioSource& source = MakeSource();
        source.SetClip(clip);
        source.Play();
        EXPECT_FALSE(source.IsPlaying()) << c.file;
        EXPECT_EQ(clip->GetLoadState(), LoadState::Failed) << c.file;
        ASSERT_EQ(Logs().size(), 1u) << c.file;
        EXPECT_EQ(Logs()[0].type, engine::LogType::Warning);
        EXPECT_NE(Logs()[0].text.find(path.string()), std::string::npos) << Logs()[0].text;
    }
}

TEST_F(AudioTest, SourcePlaysToTheEndLoopsPausesAndSeeksOnTheNullBackend) {
    auto clip = engine::Resources::Load<AudioClip>("SE/Se_Jump");  // 0.5 s = 30 frames
    ASSERT_TRUE(clip);
    AudioSource& source = MakeSource();
    EXPECT_FALSE(source.GetPlayOnAwake());
    source.SetClip(clip);
    source.Play();  // loads on demand
    EXPECT_TRUE(source.IsPlaying());
    Frames(15);
    EXPECT_NEAR(source.GetTime(), 0.25f, 1e-4f);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    Frames(10);
    EXPECT_NEAR(source.GetTime(), 0.25f, 1e-4f);
    source.UnPause();
    Frames(14);
    EXPECT_TRUE(source.IsPlaying());
    Frame();  // 0.5 s reached: finished, clip kept, back to 0
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetClip(), clip);
    EXPECT_NEAR(source.GetTime(), 0.0f, 1e-6f);

    // Looping wraps around and never finishes.
    source.SetLoop(true);
    source.SetTime(0.4f);
    source.Play();
    Frames(12);  // 0.4 + 0.2 = 0.6 -> 0.1
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.GetTime(), 0.1f, 1e-4f);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_NEAR(source.GetTime(), 0.0f, 1e-6f);

    // Game time does not matter: with the time scale at 0 the position still moves.
    engine::Time::SetTimeScale(0.0f);
    source.Play();
    Frames(6);
    EXPECT_NEAR(source.GetTime(), 0.1f, 1e-4f);
    engine::Time::SetTimeScale(1.0f);

    // Volume is clamped; disabling the source stops it.
    source.SetVolume(3.0f);
    EXPECT_EQ(source.GetVolume(), 1.0f);
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, UnloadingAPlayingClipLeavesTheSourceAsItIs) {
    auto clip = engine::Resources::Load<AudioClip>("SE/Se_Long");
    AudioSource& source = MakeSource();
    source.SetClip(clip);
    source.Play();
    Frames(6);
    clip->UnloadAudioData();
    Frames(6);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.GetClip(), clip);
    EXPECT_NEAR(source.GetTime(), 0.2f, 1e-4f);
}

TEST_F(AudioTest, FailedClipNeverPlays) {
    auto broken = engine::Resources::Load<AudioClip>("SE/Se_Broken");
    ASSERT_TRUE(broken);
    AudioSource& source = MakeSource();
    source.SetClip(broken);
    source.Play();
    Frame();
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace

namespace {

TEST_F(AudioTest, NonFiniteVolumeAndTimeAreRefused) {
    auto clip = engine::Resources::Load<AudioClip>("SE/Se_Long");
    ASSERT_TRUE(clip);
    AudioSource& source = MakeSource();
    source.SetClip(clip);
    source.SetVolume(0.5f);
    source.SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(source.GetVolume(), 0.5f);
    source.SetTime(1.0f);
    source.SetTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(source.GetTime(), 1.0f);
    // A clip that still ends: the position stays a number.
    source.Play();
    Frames(61);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, DeviceBackendMixesDecodedClipsUnderTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto& system = GetEngine().GetSystem<engine::AudioSystem>();
    if (!system.OpenDevice()) {
        GTEST_SKIP() << "no SDL audio driver";
    }
    EXPECT_TRUE(system.HasDevice());
    engine::AudioSamples samples;
    samples.data.assign(engine::AudioSamples::Rate * engine::AudioSamples::Channels / 4,
                        1000);  // 0.25 s
    auto tone = AudioClip::FromSamples("tone", std::move(samples));
    auto file = engine::Resources::Load<AudioClip>("SE/Se_Jump");
    auto ogg = engine::Resources::Load<AudioClip>("BGM/Tone");
    ASSERT_TRUE(ogg);
    EXPECT_NEAR(ogg->GetLength(), 0.5, 1e-3);
    ogg->LoadAudioData();
    AudioSource& a = MakeSource();
    AudioSource& b = MakeSource();
    a.SetClip(tone);
    a.SetLoop(true);
    a.Play();
    b.SetClip(file);
    b.Play();  // decoded for the device beside the frames; sounds once decoded
    FramesUntilSettled(*file);
    FramesUntilSettled(*ogg);
    EXPECT_EQ(file->GetLoadState(), LoadState::Loaded);
    EXPECT_EQ(ogg->GetLoadState(), LoadState::Loaded);
    ASSERT_TRUE(file->Samples());
    EXPECT_NEAR(static_cast<double>(file->Samples()->Frames()) / engine::AudioSamples::Rate, 0.5,
                0.01);
    Frames(40);
    a.Pause();
    a.SetVolume(0.5f);
    a.UnPause();
    Frames(5);
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_FALSE(b.IsPlaying());  // 0.5 s ended
    a.Stop();

    // Sound at its first play, damaged by the time its data is decoded: the decoder's failure
    // names the file. Loads of files damaged from the start fail the same way.
    const auto path = _root / "BGM" / "Later.ogg";
    std::filesystem::copy_file(_root / "BGM" / "Tone.ogg", path);
    auto later = AudioClip::FromFile(path, "Later");
    ASSERT_TRUE(later->CheckFile());
    std::vector<std::shared_ptr<AudioClip>> damaged = {later};
    for (const DamagedFile& c : DamagedFiles()) {
        const auto file = _root / "Damaged" / c.file;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << c.content;
        if (file.filename() == "ScrambledAudio.ogg") {
            std::filesystem::copy_file(file, path,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        if (file.filename() == "NotAtAll.ogg" || file.filename() == "Claims.wav") {
            damaged.push_back(AudioClip::FromFile(file, c.file));
        }
    }
    ClearLogs();
    for (const auto& clip : damaged) {
        clip->LoadAudioData();
    }
    for (const auto& clip : damaged) {
        FramesUntilSettled(*clip);
        EXPECT_EQ(clip->GetLoadState(), LoadState::Failed) << clip->GetName();
    }
    ASSERT_EQ(Logs().size(), damaged.size());
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        EXPECT_NE(Logs()[i].text.find("cannot load audio "), std::string::npos) << Logs()[i].text;
    }
    EXPECT_NE(Logs()[0].text.find(path.string()), std::string::npos);
}

}  // namespace
