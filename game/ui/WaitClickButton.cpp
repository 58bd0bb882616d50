#include "game/ui/WaitClickButton.h"

namespace game {

void WaitClickButton::Start() {
    if (engine::Button* button = _button.Get()) {
        // The subscription belongs to this component and ends with it.
        _clicks = engine::SubscribeClicks(*button, [this] { _isClicked = true; });
    }
}

engine::Routine WaitClickButton::WaitClick() {
    _isClicked = false;
    // Through a handle: the waiting routine may belong to another object and outlive this one
    // (then no click can come and the wait goes on until its own owner ends it).
    const engine::Ref<WaitClickButton> self = *this;
    co_await engine::WaitUntil([self] { return self && self->_isClicked; });
}

}  // namespace game
