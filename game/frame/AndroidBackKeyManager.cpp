/*
 * Opens the quit dialog on a back key press and ignores further presses while _isDialogOpen is
 * set. The dialog's close action clears that flag.
 */
#include "game/frame/AndroidBackKeyManager.h"

#include <memory>

#include "engine/input/Input.h"
#include "game/frame/ApplicationQuitDialog.h"
#include "game/frame/DialogManager.h"

namespace game {

void AndroidBackKeyManager::Update() {
    if (_isDialogOpen && !_quitDialog) {
        _isDialogOpen = false;
    }
    if (!engine::Input::GetKeyDown(engine::Key::Escape) || _isDialogOpen) {
        return;
    }
    _isDialogOpen = true;
    DialogManager* dialogs = DialogManager::Instance();
    // The flag stays set here; the next Update clears it if no dialog is held, so a later press
    // tries again.
    if (dialogs == nullptr) {
        return;
    }
    engine::Ref<AndroidBackKeyManager> self = *this;
    _quitDialog = dialogs->Open<ApplicationQuitDialog>(
        std::make_shared<ApplicationQuitDialogArgument>([self] {
            if (AndroidBackKeyManager* manager = self.Get()) {
                manager->_isDialogOpen = false;
            }
        }));
}

}  // namespace game
