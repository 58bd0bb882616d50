/*
 * Closes the dialog through the dialog manager when OK is tapped.
 */
#include "game/title/NoPointDialog.h"

#include "game/frame/DialogManager.h"

namespace game {

void NoPointDialog::OnClickOkButton() {
    if (DialogManager* dialogs = DialogManager::Instance()) {
        dialogs->Close(*this);
    }
}

}  // namespace game
