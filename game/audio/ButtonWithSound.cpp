/*
 * Hooks PlaySe to the click event of the Button on the same object when it wakes; without a Button
 * it hooks nothing.
 */
#include "game/audio/ButtonWithSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"

namespace game {

void ButtonWithSound::Awake() {
    if (auto* button = GetGameObject().GetComponent<engine::Button>()) {
        // The listener holds a Ref and tests it on each click, since this component may be gone by
        // then.
        engine::Ref<ButtonWithSound> self = *this;
        button->OnClick().AddListener([self] {
            if (self) {
                self->PlaySe();
            }
        });
    }
}

void ButtonWithSound::PlaySe() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySe(_seClipName, false, 0.5f);
    }
}

}  // namespace game
