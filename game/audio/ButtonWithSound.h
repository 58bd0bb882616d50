#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// Placed beside a button: every click plays the configured effect at volume 0.5.
class ButtonWithSound : public engine::Component {
public:
    void Awake() override;
    void PlaySe();

    // Scene content: the effect clip's name.
    std::string _seClipName;
};

}  // namespace game
