#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

namespace game {

// Lets a routine wait for the next click of a button: co_await waitClickButton.WaitClick().
class WaitClickButton : public engine::Component {
public:
    // Hears the button's clicks for the life of this component.
    void Start() override;

    // Ends at the first click after it began; clicks made before do not count. It can be waited
    // on any number of times, one wait after another.
    engine::Routine WaitClick();

    // Scene content.
    engine::Ref<engine::Button> _button;

private:
    bool _isClicked = false;
    engine::ClickSubscription _clicks;
};

}  // namespace game
