#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

// Marks the animator beside it as a member of the group named by its key, for SyncAnimator.
class SyncAnimatorElement : public engine::Component {
public:
    const std::string& GetKey() const { return _key; }
    // The animator on this element's object (looked up at each call), or nullptr.
    engine::Animator* GetAnimator() const;

    // Scene content.
    std::string _key;
};

}  // namespace game
