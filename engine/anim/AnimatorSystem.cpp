/*
 * Keeps a list of animators and advances them by index once per Animate call, with scaled or
 * unscaled time as each one asks. Add ignores an animator already listed. Remove only empties its
 * slot, and the sweep at the end of Animate drops the empty ones.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerParser.h"
#include "engine/core/Time.h"

namespace engine {

AnimatorSystem::AnimatorSystem() {
    RegisterAnimatorControllerLoader();
}

void AnimatorSystem::Add(Animator& animator) {
    for (const Ref<Animator>& a : _animators) {
        if (a == &animator) {
            return;
        }
    }
    _animators.emplace_back(animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    for (Ref<Animator>& a : _animators) {
        if (a.Id() == animator.Id()) {
            // Erasing here would shift later slots, so a call made during the loop in Animate
            // could make it skip an animator.
            a.Reset();
            _dirty = true;
        }
    }
}

void AnimatorSystem::Animate(float deltaTime) {
    // Animators enabled by an event handler wait for the next frame.
    const std::size_t count = _animators.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* animator = _animators[i].Get();
        if (animator == nullptr || !animator->IsActiveAndEnabled()) {
            continue;
        }
        animator->Advance(animator->GetUseUnscaledTime() ? Time::UnscaledDeltaTime() : deltaTime);
    }
    if (_dirty) {
        std::erase_if(_animators, [](const Ref<Animator>& a) { return !a; });
        _dirty = false;
    }
}

}  // namespace engine
