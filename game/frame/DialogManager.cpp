#include "game/frame/DialogManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/ui/UiPictures.h"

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

void DialogManager::PrepareFrom(const engine::Template<DialogBase>& dialog) {
    engine::RectTransform* root = _dialogRoot.Get();
    if (root == nullptr || engine::Application::IsHeadless()) {
        return;
    }
    // Under an inactive stand-in for the root: the copy lays out as an open one does, but none of
    // its components wakes up.
    auto& holder = engine::GameObject::Create<engine::RectTransform>("PreparedDialog", root);
    auto& rect = static_cast<engine::RectTransform&>(holder.GetTransform());
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    holder.SetActive(false);
    if (dialog.Instantiate(&rect) != nullptr) {
        engine::PrepareUiPictures(holder, engine::UiPictureUse::Later);
    }
    engine::Destroy(holder);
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
