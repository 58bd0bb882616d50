#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/audio/ButtonWithSound.h"

namespace game::ui_build {

// Binds a button's clicks to a handler of `target` through a checked handle, with the button
// click sound.
template <class T>
void BindClick(engine::Button& button, T& target, void (T::*handler)(),
               const std::string& seClipName = "Se_Button") {
    engine::Ref<T> self = target;
    button.OnClick().AddListener([self, handler] {
        if (T* t = self.Get()) {
            (t->*handler)();
        }
    });
    button.GetGameObject().AddComponent<ButtonWithSound>()._seClipName = seClipName;
}

}  // namespace game::ui_build
