#pragma once

#include "game/result/AdChoiceDialog.h"

namespace game {

// Opens after a miss: a rewarded video continues the run, declining shows an interstitial and ends
// it with a game over.
class ContinueDialog : public AdChoiceDialog {
public:
    void Initialize(DialogArgument argumentBase) override;
    void OnCloseEvent() override {}

    void OnClickYesButton();
    void OnClickNoButton();

private:
    engine::Routine NoRoutine();
};

}  // namespace game
