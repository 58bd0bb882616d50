/*
 * Looks clips up by name and plays them on one music source or on the first idle source of an
 * effect pool. Start must run first: it reads the settings and the mute, builds the pool and fills
 * the clip lists. Each play stores its scaled volume apart from what the source receives, so
 * muting can send 0 and unmuting can restore the stored value. The volume list runs parallel to
 * the source list, index by index.
 */
#include "game/audio/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/audio/AudioSettings.h"
#include "game/savedata/SoundSaveData.h"

namespace game {
namespace {

using ClipPtr = AudioManager::ClipPtr;

// The first clip of that exact name; an empty entry never matches.
const ClipPtr* FindClip(const std::vector<ClipPtr>& list, std::string_view name) {
    // The result points into the vector itself, so it is valid only until that list is next
    // changed.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const ClipPtr& clip) { return clip && clip->GetName() == name; });
    return it != list.end() ? &*it : nullptr;
}

void AddClip(std::vector<ClipPtr>& list, const ClipPtr& clip) {
    // Duplicates are judged by object and not by name. Two different clips of the same name can
    // both be listed, and lookups then return the earlier one.
    if (!clip || std::find(list.begin(), list.end(), clip) != list.end()) {
        return;
    }
    list.push_back(clip);
    clip->LoadAudioData();
}

void RemoveClip(std::vector<ClipPtr>& list, std::string_view name) {
    const ClipPtr* found = FindClip(list, name);
    if (found == nullptr) {
        return;
    }
    (*found)->UnloadAudioData();
    // The pointer found lies inside the vector, so its distance from data() is the index to erase.
    // Unloading comes first, because the erase invalidates that pointer.
    list.erase(list.begin() + (found - list.data()));
}

// Loaded, or never going to be: a failed load settles a wait too.
bool IsSettled(const ClipPtr& clip) {
    // A null clip has nothing to load, so it must not hold up a wait.
    if (!clip) {
        return true;
    }
    const auto state = clip->GetLoadState();
    return state == engine::AudioClip::LoadState::Loaded ||
           state == engine::AudioClip::LoadState::Failed;
}

// The packaged clips come with their data asked for at once, so that the first play of each
// sounds without waiting on its decoding.
void Append(std::vector<ClipPtr>& list, std::vector<ClipPtr> clips) {
    for (ClipPtr& clip : clips) {
        if (clip) {
            clip->LoadAudioData();
            list.push_back(std::move(clip));
        }
    }
}

void ReportMissing(const std::vector<ClipPtr>& list, const std::vector<std::string>& names,
                   std::string_view folder) {
    for (const std::string& name : names) {
        if (FindClip(list, name) == nullptr) {
            const auto file = engine::Resources::Root() / folder / (name + ".ogg");
            engine::Log::Warning("cannot find audio " + file.string());
        }
    }
}

// The switch covers the sound the game does not play through its own sources too (the house
// ads' clips).
void MuteEngineSound(bool mute) {
    // The engine or its audio system may be absent; the mute then acts only through the volumes of
    // this manager's own sources.
    if (engine::Engine::Exists()) {
        if (auto* system = engine::Engine::Current().FindSystem<engine::AudioSystem>()) {
            system->SetMuted(mute);
        }
    }
}

}  // namespace

void AudioManager::Start() {
    _settings = AudioSettings::Read();
    _mute = SoundSaveData::LoadMute();
    MuteEngineSound(_mute);
    // Without a holder object the pool stays empty, and PlaySe then finds no source for any
    // effect.
    if (engine::GameObject* holder = _seAudioSourceObject.Get()) {
        for (int i = 0; i < _seAudioSourceCount; ++i) {
            auto& source = holder->AddComponent<engine::AudioSource>();
            source.SetPlayOnAwake(false);
            _seAudioSourceList.emplace_back(source);
        }
    }
    // Sized after the pool is built, because PlaySe and SetMute use one index for both lists.
    _seVolumeList.assign(_seAudioSourceList.size(), 0.0f);
    Append(_bgmClipList, engine::Resources::LoadAll<engine::AudioClip>("BGM"));
    Append(_seClipList, engine::Resources::LoadAll<engine::AudioClip>("SE"));
    // The check needs the lists already filled, and only logs: a missing name does not stop the
    // start.
    ReportMissing(_bgmClipList, _requiredBgmClipNames, "BGM");
    ReportMissing(_seClipList, _requiredSeClipNames, "SE");
}

void AudioManager::PlayBgm(std::string_view clipName, bool isLoop, float startTime, float volume) {
    const ClipPtr* clip = FindClip(_bgmClipList, clipName);
    engine::AudioSource* source = _bgmAudioSource.Get();
    if (clip == nullptr || source == nullptr) {
        return;
    }
    // Stopping comes after the lookup, so an unknown name leaves the current music playing.
    // StopBgm does not touch the clip list, so the pointer found above stays valid.
    StopBgm();
    source->SetLoop(isLoop);
    source->SetClip(*clip);
    source->SetTime(startTime);
    // Stored even while muted, for SetMute to restore. A request of 0.5 with a music setting of
    // 0.8 stores 0.4; the source gets 0 while muted and 0.4 after unmuting.
    _bgmVolume = volume * _settings.musicVolume;
    source->SetVolume(_mute ? 0.0f : _bgmVolume);
    source->Play();
}

void AudioManager::StopBgm() {
    if (engine::AudioSource* source = _bgmAudioSource.Get()) {
        source->Stop();
        source->SetClip(nullptr);
    }
}

void AudioManager::PauseBgm() {
    if (engine::AudioSource* source = _bgmAudioSource.Get()) {
        source->Pause();
    }
}

void AudioManager::UnPauseBgm() {
    if (engine::AudioSource* source = _bgmAudioSource.Get()) {
        source->UnPause();
    }
}

void AudioManager::AddBgmClip(const ClipPtr& clip) {
    AddClip(_bgmClipList, clip);
}

void AudioManager::RemoveBgmClip(std::string_view clipName) {
    RemoveClip(_bgmClipList, clipName);
}

void AudioManager::PlaySe(std::string_view clipName, bool isLoop, float volume) {
    const ClipPtr* clip = FindClip(_seClipList, clipName);
    if (clip == nullptr) {
        return;
    }
    // An effect never cuts off another: with one source in the pool, a second effect asked for
    // while the first still plays is dropped.
    for (std::size_t i = 0; i < _seAudioSourceList.size(); ++i) {
        engine::AudioSource* source = _seAudioSourceList[i].Get();
        if (source != nullptr && !source->IsPlaying()) {
            source->SetLoop(isLoop);
            source->SetClip(*clip);
            _seVolumeList[i] = volume * _settings.soundVolume;
            source->SetVolume(_mute ? 0.0f : _seVolumeList[i]);
            source->Play();
            return;
        }
    }
    // A fast-forwarded game drops effects by design; at normal speed a drop means the pool is
    // too small for the scene.
    if (engine::Time::TimeScale() <= 1.0f) {
        engine::Log::Warning("no available audioSource exists.");
    }
}

// One call frees one source, the first that holds the clip, so two overlapping plays of an effect
// need two calls. Clearing the clip keeps the next call from matching the same source again.
void AudioManager::StopSe(std::string_view clipName) {
    for (const auto& ref : _seAudioSourceList) {
        engine::AudioSource* source = ref.Get();
        if (source != nullptr && source->GetClip() && source->GetClip()->GetName() == clipName) {
            source->Stop();
            source->SetClip(nullptr);
            return;
        }
    }
    engine::Log::Warning("no playing audioSource exists.");
}

void AudioManager::StopAllSe() {
    for (const auto& ref : _seAudioSourceList) {
        if (engine::AudioSource* source = ref.Get()) {
            source->Stop();
            source->SetClip(nullptr);
        }
    }
}

void AudioManager::AddSeClip(const ClipPtr& clip) {
    AddClip(_seClipList, clip);
}

void AudioManager::RemoveSeClip(std::string_view clipName) {
    RemoveClip(_seClipList, clipName);
}

void AudioManager::PrepareSe(std::span<const std::string_view> clipNames) {
    for (std::string_view name : clipNames) {
        // Unknown names are passed over, and data is requested only for a clip whose file passes
        // the check.
        const ClipPtr* clip = FindClip(_seClipList, name);
        if (clip != nullptr && (*clip)->CheckFile()) {
            (*clip)->LoadAudioData();
        }
    }
}

// The new state is stored first, so that later plays start at the right volume, and the sources
// already in use are then adjusted one by one. Nothing is stopped or paused, so positions run on.
void AudioManager::SetMute(bool mute) {
    _mute = mute;
    SoundSaveData::SaveMute(mute);
    MuteEngineSound(mute);
    if (engine::AudioSource* source = _bgmAudioSource.Get()) {
        source->SetVolume(mute ? 0.0f : _bgmVolume);
    }
    for (std::size_t i = 0; i < _seAudioSourceList.size(); ++i) {
        if (engine::AudioSource* source = _seAudioSourceList[i].Get()) {
            // A source that has not played yet has a stored volume of 0, so unmuting leaves it at
            // 0 until PlaySe sets its own.
            source->SetVolume(mute ? 0.0f : _seVolumeList[i]);
        }
    }
}

float AudioManager::GetBgmTime() const {
    const engine::AudioSource* source = _bgmAudioSource.Get();
    return source != nullptr ? source->GetTime() : 0.0f;
}

// The waits are named locals: they live in the routine's frame, and refer to the routine's own
// copies of its arguments.
engine::Routine AudioManager::WaitBgmFinish() {
    // The routine keeps its own handle and tests it at each check, so the wait also ends if the
    // source is destroyed. Looping music keeps it waiting until something stops the source.
    const engine::Ref<engine::AudioSource> source = _bgmAudioSource;
    engine::WaitWhile playing([&source] { return source && source->IsPlaying(); });
    co_await playing;
}

engine::Routine AudioManager::WaitClipLoaded(ClipPtr clip) {
    engine::WaitUntil settled([&clip] { return IsSettled(clip); });
    co_await settled;
}

engine::Routine AudioManager::WaitAllClipLoaded(std::vector<ClipPtr> clipList) {
    // The wait ends when the slowest clip has settled. An empty list counts as settled, because
    // all_of is true for an empty range.
    engine::WaitUntil settled(
        [&clipList] { return std::all_of(clipList.begin(), clipList.end(), IsSettled); });
    co_await settled;
}

}  // namespace game
