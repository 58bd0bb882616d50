#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/audio/AudioSettings.h"
#include "game/frame/SingletonComponent.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

// The one place the game plays sound through: one music source, a fixed pool of effect sources
// made when the component starts, and the music and effect clips found by their exact names.
// The player's music and sound volumes (settings "audio.musicVolume", "audio.soundVolume", 0-1)
// scale every volume a caller asks for; the player's mute (saved, restored at start) silences
// both while it is on, and everything keeps playing underneath so that unmuting carries on.
class AudioManager : public SingletonComponent<AudioManager> {
public:
    using ClipPtr = std::shared_ptr<engine::AudioClip>;

    void Start() override;

    void PlayBgm(std::string_view clipName, bool isLoop = true, float startTime = 0.0f,
                 float volume = 1.0f);
    void StopBgm();
    void PauseBgm();
    void UnPauseBgm();
    void AddBgmClip(const ClipPtr& clip);
    void RemoveBgmClip(std::string_view clipName);

    void PlaySe(std::string_view clipName, bool isLoop = false, float volume = 1.0f);
    void StopSe(std::string_view clipName);
    void StopAllSe();
    void AddSeClip(const ClipPtr& clip);
    void RemoveSeClip(std::string_view clipName);
    // Reads the named effects' files and asks for their data now (a scene being built), so that
    // their first play reads nothing; a damaged file is reported now, naming it.
    void PrepareSe(std::span<const std::string_view> clipNames);

    // Mutes or unmutes music and effects, those playing included, and saves the choice.
    void SetMute(bool mute);
    bool IsMute() const { return _mute; }

    // The music source's position in seconds.
    float GetBgmTime() const;

    // Routines with one wait each. A clip whose data failed to load counts as settled, so that a
    // wait on it ends rather than hanging its caller for good.
    engine::Routine WaitBgmFinish();
    engine::Routine WaitClipLoaded(ClipPtr clip);
    engine::Routine WaitAllClipLoaded(std::vector<ClipPtr> clipList);

    // Scene content.
    engine::Ref<engine::AudioSource> _bgmAudioSource;
    int _seAudioSourceCount = 1;
    engine::Ref<engine::GameObject> _seAudioSourceObject;
    // The clips the game plays by name: one that is not among the packaged files is reported
    // at start ("cannot find audio <root>/SE/Se_Jump.ogg"), and plays as silence.
    std::vector<std::string> _requiredBgmClipNames;
    std::vector<std::string> _requiredSeClipNames;

    // Read-only views for the scene set-up's checks and the tests.
    const std::vector<ClipPtr>& BgmClips() const { return _bgmClipList; }
    const std::vector<ClipPtr>& SeClips() const { return _seClipList; }
    const std::vector<engine::Ref<engine::AudioSource>>& SeSources() const {
        return _seAudioSourceList;
    }

private:
    std::vector<ClipPtr> _bgmClipList;
    std::vector<ClipPtr> _seClipList;
    std::vector<engine::Ref<engine::AudioSource>> _seAudioSourceList;
    // The volume each source was asked to play at, applied while not muted.
    float _bgmVolume = 0.0f;
    std::vector<float> _seVolumeList;
    AudioSettings _settings;
    bool _mute = false;
};

}  // namespace game
