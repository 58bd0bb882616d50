#pragma once

#include "engine/core/Ref.h"
#include "game/result/AdChoiceDialog.h"

namespace engine {
class Text;
}

namespace game {

class ResultDialogArgument : public DialogArgumentBase {
public:
    explicit ResultDialogArgument(std::function<void()> closeAction)
        : DialogArgumentBase(std::move(closeAction)) {}
};

// Opens after a clear with the run's points: a rewarded video banks three times as many, declining
// shows an interstitial and banks them once; closing hands control back to the run.
class ResultDialog : public AdChoiceDialog {
public:
    void Initialize(DialogArgument argumentBase) override;
    void OnCloseEvent() override;

    void OnClickYesButton();
    void OnClickNoButton();

    // Scene content.
    engine::Ref<engine::Text> _pointCountText;

private:
    engine::Routine NoRoutine();
    // Adds `multiplier` times the run's points to the saved total (32-bit wrap-around).
    static void BankPoints(int multiplier);

    std::shared_ptr<ResultDialogArgument> _dialogArg;
};

}  // namespace game
