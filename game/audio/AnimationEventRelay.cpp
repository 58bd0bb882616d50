/*
 * Awake registers four handlers on the animator of the same object, each picking out the one event
 * parameter its method needs. Three methods forward the value to a callback slot, and the fourth
 * goes to AudioManager.
 */
#include "game/audio/AnimationEventRelay.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"

namespace game {

void AnimationEventRelay::Awake() {
    auto* animator = GetGameObject().GetComponent<engine::Animator>();
    // Without an animator nothing is registered, though the public methods can still be called
    // directly.
    if (animator == nullptr) {
        return;
    }
    // The handlers go away with this component, so `this` is alive whenever one runs.
    animator->AddEventHandler(
        "IntEvent", *this, [this](const engine::AnimationEvent& e) { IntEvent(e.intParameter); });
    animator->AddEventHandler("FloatEvent", *this, [this](const engine::AnimationEvent& e) {
        FloatEvent(e.floatParameter);
    });
    animator->AddEventHandler("StringEvent", *this, [this](const engine::AnimationEvent& e) {
        StringEvent(e.stringParameter);
    });
    animator->AddEventHandler("PlaySeEvent", *this, [this](const engine::AnimationEvent& e) {
        PlaySeEvent(e.stringParameter);
    });
}

// The slot is tested at each event, so it may be filled or emptied at any time; an event that
// finds it empty is dropped. The float and string versions work alike.
void AnimationEventRelay::IntEvent(int value) {
    if (IntAction) {
        IntAction(value);
    }
}

void AnimationEventRelay::FloatEvent(float value) {
    if (FloatAction) {
        FloatAction(value);
    }
}

void AnimationEventRelay::StringEvent(const std::string& value) {
    if (StringAction) {
        StringAction(value);
    }
}

void AnimationEventRelay::PlaySeEvent(const std::string& clipName) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySe(clipName, false, 1.0f);
    }
}

}  // namespace game
