#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Settings.h"
#include "game/audio/AudioManager.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"
#include "support/WavFile.h"

namespace audio_test {

// A resource root with two music clips and three effects (silent WAVs of known lengths), and a
// started AudioManager over it on the null backend.
class AudioManagerTest : public testing_support::EngineTest {
protected:
    AudioManagerTest() {
        using testing_support::WriteSilentWav;
        WriteSilentWav(_root.Path() / "BGM" / "Music_A.wav", 2.0);
        WriteSilentWav(_root.Path() / "BGM" / "Music_B.wav", 0.5);
        WriteSilentWav(_root.Path() / "SE" / "Se_Jump.wav", 0.25);
        WriteSilentWav(_root.Path() / "SE" / "Se_Long.wav", 2.0);
        WriteSilentWav(_root.Path() / "SE" / "Se_Short.wav", 0.1);
        engine::Resources::SetRoot(_root.Path());
        UseSettings("{}");
        engine::PreferenceStore::Open(_data.Path());  // the saved mute
    }
    ~AudioManagerTest() override {
        engine::PreferenceStore::Close();
        engine::Settings::Reset();
    }

    // The audio settings with the player's file `overrides` laid over the defaults.
    static void UseSettings(const std::string& overrides) {
        engine::Settings::SetDocument(engine::ParseSettings(
            R"({"audio": {"musicVolume": 1.0, "soundVolume": 1.0, "vibration": true}})",
            "assets/settings.json", overrides, "user/settings.json"));
    }

    // The manager as the scene set-up makes it, started by one frame.
    game::AudioManager& MakeManager(int poolSize = 1) {
        auto& object = engine::GameObject::Create("AudioManager");
        auto& manager = object.AddComponent<game::AudioManager>();
        manager._bgmAudioSource = object.AddComponent<engine::AudioSource>();
        manager._seAudioSourceObject = engine::GameObject::Create("Pool");
        manager._seAudioSourceCount = poolSize;
        Frame();
        return manager;
    }

    engine::AudioSource& Music(game::AudioManager& m) { return *m._bgmAudioSource; }
    engine::AudioSource& Pool(game::AudioManager& m, std::size_t i) {
        return *m.SeSources().at(i).Get();
    }

    testing_support::TempDirectory _root;
    testing_support::TempDirectory _data;
};

}  // namespace audio_test
