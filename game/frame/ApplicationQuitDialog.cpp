/*
 * Sends "no" through the dialog manager and "yes" to the engine. The opener's close action runs
 * from OnCloseEvent, not from the buttons, and is skipped if Initialize got an argument of another
 * type.
 */
#include "game/frame/ApplicationQuitDialog.h"

#include "engine/core/Application.h"
#include "game/frame/DialogManager.h"

namespace game {

void ApplicationQuitDialog::Initialize(DialogArgument argumentBase) {
    _dialogArg = ConvertArg<ApplicationQuitDialogArgument>(argumentBase);
}

void ApplicationQuitDialog::OnCloseEvent() {
    if (_dialogArg && _dialogArg->CloseAction) {
        _dialogArg->CloseAction();
    }
}

void ApplicationQuitDialog::OnClickYesButton() {
    engine::Application::SetRunInBackground(false);
    engine::Application::Quit();
}

void ApplicationQuitDialog::OnClickNoButton() {
    if (DialogManager* dialogs = DialogManager::Instance()) {
        dialogs->Close(*this);
    }
}

}  // namespace game
