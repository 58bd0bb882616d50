/*
 * Passes the skin view's set-up on to the character list, and its close button to the title
 * manager, which brings back the start view.
 */
#include "game/title/SkinSelectViewController.h"

#include "game/title/CharacterSelectController.h"
#include "game/title/TitleManager.h"

namespace game {

void SkinSelectViewController::Initialize() {
    if (CharacterSelectController* list = _characterSelectController.Get()) {
        list->Initialize();
    }
}

void SkinSelectViewController::OnClickCloseButton() {
    if (TitleManager* title = TitleManager::Instance()) {
        title->ChangeView(TitleViewType::Start);
    }
}

}  // namespace game
