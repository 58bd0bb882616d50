#pragma once

#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/DialogBase.h"
#include "game/frame/SingletonComponent.h"

namespace game {

class ApplicationQuitDialog;
class ContinueDialog;
class PurchaseDialog;
class NoPointDialog;
class ResultDialog;

// Makes modal dialogs from templates, keeps them in the order they were opened, and shows the
// filter behind them while any is open.
class DialogManager : public SingletonComponent<DialogManager> {
public:
    // Opens the dialog whose class is exactly T with the argument (which may be empty). Returns the
    // new dialog, or nullptr (with "{0} is not found") when there is no template for T.
    template <class T>
    DialogBase* Open(DialogArgument argument) {
        const engine::Template<DialogBase>* dialog = TemplateFor<T>();
        if (dialog == nullptr || dialog->Empty()) {
            engine::Log::Error(
                engine::FormatPlaceholder("{0} is not found", engine::ShortTypeName<T>()));
            return nullptr;
        }
        if (engine::GameObject* filter = _filter.Get()) {
            filter->SetActive(true);
        }
        return Create(*dialog, std::move(argument));
    }

    // Builds the dialog whose class is exactly T once, hidden, to get its pictures and labels
    // ready (decoded, rasterised, on the device), and destroys it at once: the frame it opens in
    // later, in the middle of play, has none of that to do. Headless, or without a template for
    // T, nothing is done.
    template <class T>
    void Prepare() {
        if (const engine::Template<DialogBase>* dialog = TemplateFor<T>();
            dialog != nullptr && !dialog->Empty()) {
            PrepareFrom(*dialog);
        }
    }
    // Closes one open dialog: its close event runs, then it is destroyed; the filter goes off with
    // the last. A dialog that is not open is left alone.
    void Close(DialogBase& dialog);
    // Destroys every open dialog without close events and hides the filter (scene loads call it).
    void RemoveAll();

    std::size_t OpenDialogCount() const { return _openDialogList.size(); }

    // Scene content.
    engine::Ref<engine::GameObject> _filter;
    engine::Ref<engine::RectTransform> _dialogRoot;
    engine::Template<DialogBase> _applicationQuitDialog;
    engine::Template<DialogBase> _continueDialog;
    engine::Template<DialogBase> _purchaseDialog;
    engine::Template<DialogBase> _noPointDialog;
    engine::Template<DialogBase> _resultDialog;

private:
    // Exact type equality: a subclass of a dialog class has no template.
    template <class T>
    const engine::Template<DialogBase>* TemplateFor() const {
        if constexpr (std::is_same_v<T, ApplicationQuitDialog>) {
            return &_applicationQuitDialog;
        }
        if constexpr (std::is_same_v<T, ContinueDialog>) {
            return &_continueDialog;
        }
        if constexpr (std::is_same_v<T, PurchaseDialog>) {
            return &_purchaseDialog;
        }
        if constexpr (std::is_same_v<T, NoPointDialog>) {
            return &_noPointDialog;
        }
        if constexpr (std::is_same_v<T, ResultDialog>) {
            return &_resultDialog;
        }
        return nullptr;
    }

    DialogBase* Create(const engine::Template<DialogBase>& dialog, DialogArgument argument);
    void PrepareFrom(const engine::Template<DialogBase>& dialog);

    std::vector<engine::Ref<DialogBase>> _openDialogList;
};

}  // namespace game
