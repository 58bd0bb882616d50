#pragma once

#include "game/frame/DialogBase.h"

namespace game {

// Tells the player that the points do not reach a skin's price; OK closes it.
class NoPointDialog : public DialogBase {
public:
    void Initialize(DialogArgument) override {}
    void OnCloseEvent() override {}

    void OnClickOkButton();
};

}  // namespace game
