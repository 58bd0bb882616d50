#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator;

// Advances the enabled animators once per frame, after Update and the routines, in the order
// they were enabled. Registers the controller loader for Anim/*.json.
class AnimatorSystem : public EngineSystem {
public:
    AnimatorSystem();

    void Animate(float deltaTime) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    std::vector<Ref<Animator>> _animators;
    bool _dirty = false;
};

}  // namespace engine
