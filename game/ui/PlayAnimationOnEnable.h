#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace game {

// Plays a state of the animator beside it every time its object is enabled, from a set point of
// the state (a fraction of its length).
class PlayAnimationOnEnable : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;

    // The state played from the next enable on.
    void SetStateName(std::string stateName) { _stateName = std::move(stateName); }

    // Scene content.
    float _normalizedTime = 0.0f;
    std::string _stateName;

private:
    engine::Ref<engine::Animator> _animator;
};

}  // namespace game
