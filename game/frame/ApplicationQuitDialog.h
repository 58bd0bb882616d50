#pragma once

#include "game/frame/DialogBase.h"

namespace game {

class ApplicationQuitDialogArgument : public DialogArgumentBase {
public:
    explicit ApplicationQuitDialogArgument(std::function<void()> closeAction)
        : DialogArgumentBase(std::move(closeAction)) {}
};

// "Quit the game?" with yes and no (the back key opens it).
class ApplicationQuitDialog : public DialogBase {
public:
    void Initialize(DialogArgument argumentBase) override;
    void OnCloseEvent() override;

    // Stops running in the background and asks the engine to quit; the dialog stays open.
    void OnClickYesButton();
    void OnClickNoButton();

private:
    std::shared_ptr<ApplicationQuitDialogArgument> _dialogArg;
};

}  // namespace game
