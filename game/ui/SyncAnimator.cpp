/*
 * Keeps groups of animators by key and starts a state on a whole group at a shared point. Both
 * AddElementList forms gather candidates and let Register filter them; Play takes the time from
 * the group's first playable animator and applies it to all playable ones.
 */
#include "game/ui/SyncAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "game/ui/SyncAnimatorElement.h"

namespace game {
namespace {

// Tested at play time, since an animator may have been destroyed or switched off after its
// registration.
bool IsPlayable(const engine::Animator* animator) {
    return animator != nullptr && animator->IsActiveAndEnabled();
}

}  // namespace

void SyncAnimator::AddElementList(const std::string& key) {
    Register(key, engine::FindObjectsOfType<SyncAnimatorElement>());
}

void SyncAnimator::AddElementList(const std::string& key, engine::Transform& transform) {
    Register(key, transform.GetGameObject().GetComponentsInChildren<SyncAnimatorElement>(true));
}

void SyncAnimator::Register(const std::string& key,
                            const std::vector<SyncAnimatorElement*>& candidates) {
    std::vector<engine::Ref<engine::Animator>> animators;
    for (const SyncAnimatorElement* element : candidates) {
        if (element->GetKey() == key) {
            animators.emplace_back(element->GetAnimator());
        }
    }
    // A key without matching elements is stored with an empty list, so Play then returns true
    // although nothing plays.
    _animatorDictionary.insert_or_assign(key, std::move(animators));
}

void SyncAnimator::RemoveElementList(const std::string& key) {
    _animatorDictionary.erase(key);
}

// The result points into the dictionary: removing the key leaves it dangling, and registering the
// key again replaces the list behind it.
const std::vector<engine::Ref<engine::Animator>>* SyncAnimator::FindElementList(
    const std::string& key) const {
    auto it = _animatorDictionary.find(key);
    return it == _animatorDictionary.end() ? nullptr : &it->second;
}

bool SyncAnimator::Play(const std::string& key, std::string_view stateName, int layerIndex) {
    const std::vector<engine::Ref<engine::Animator>>* animators = FindElementList(key);
    if (animators == nullptr) {
        engine::Log::Error(engine::FormatPlaceholder("{0} is not found", key));
        return false;
    }
    // The time is read before the first Play call can change it. If the first playable animator
    // stands at 0.4, the whole group starts at 0.4.
    float referenceTime = 0.0f;
    for (const engine::Ref<engine::Animator>& ref : *animators) {
        if (const engine::Animator* animator = ref.Get(); IsPlayable(animator)) {
            referenceTime = animator->GetCurrentStateInfo(layerIndex).normalizedTime;
            break;
        }
    }
    for (const engine::Ref<engine::Animator>& ref : *animators) {
        if (engine::Animator* animator = ref.Get(); IsPlayable(animator)) {
            animator->Play(stateName, layerIndex, referenceTime);
        }
    }
    return true;
}

}  // namespace game
