#include "game/frame/DialogManager.h"

#include <algorithm>

namespace game {

DialogBase* DialogManager::Create(const engine::Template<DialogBase>& dialog,
                                  DialogArgument argument) {
    // The copy goes last under the root, so it is drawn above the dialogs opened before it.
    DialogBase* made = dialog.Instantiate(_dialogRoot.Get());
    if (made == nullptr) {
        return nullptr;
    }
    engine::Ref<DialogBase> ref = made;
    made->Initialize(std::move(argument));
    if (ref) {
        ref->Show();
    }
    _openDialogList.push_back(ref);
    return ref.Get();
}

void DialogManager::Close(DialogBase& dialog) {
    engine::Ref<DialogBase> ref = dialog;
    const auto it = std::find(_openDialogList.begin(), _openDialogList.end(), ref);
    if (it == _openDialogList.end()) {
        // Not open: closed already (a second click on its button), removed with the others by a
        // scene load, or never opened here. Its close event has run or must not run.
        return;
    }
    _openDialogList.erase(it);
    // A close event may start a scene load, whose RemoveAll then runs at once.
    dialog.OnCloseEvent();
    if (ref) {
        engine::Destroy(ref->GetGameObject());
    }
    if (_openDialogList.empty()) {
        if (engine::GameObject* filter = _filter.Get()) {
            filter->SetActive(false);
        }
    }
}

void DialogManager::RemoveAll() {
    for (const engine::Ref<DialogBase>& dialog : _openDialogList) {
        if (DialogBase* d = dialog.Get()) {
            engine::Destroy(d->GetGameObject());
        }
    }
    if (engine::GameObject* filter = _filter.Get()) {
        filter->SetActive(false);
    }
    _openDialogList.clear();
}

}  // namespace game
