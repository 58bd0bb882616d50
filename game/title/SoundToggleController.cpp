/*
 * Keeps the sound icon in step with the audio manager, whose mute flag is read again after each
 * tap instead of being copied here. Without an audio manager the icon shows the sound-on sprite.
 */
#include "game/title/SoundToggleController.h"

#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"

namespace game {

void SoundToggleController::Start() {
    ShowState();
}

void SoundToggleController::OnClickButton() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->SetMute(!audio->IsMute());
    }
    ShowState();
}

void SoundToggleController::ShowState() {
    const AudioManager* audio = AudioManager::Instance();
    if (engine::Image* icon = _icon.Get()) {
        icon->SetSprite(audio != nullptr && audio->IsMute() ? _soundOffSprite : _soundOnSprite);
    }
}

}  // namespace game
