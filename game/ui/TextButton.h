#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

// Pairs a button with its label, so that scene code reaches both through one reference.
class TextButton : public engine::Component {
public:
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Text> Text;
};

}  // namespace game
