#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/UiBuild.h"

// The look shared by the game's dialogs: a centred panel with a title bar, played in by the
// "Show" animation, and the kit's buttons bound to the dialog through checked handles.
namespace game::ui_build {

// Makes the dialog's root (filling the parent) with a panel of `size`; returns the dialog and
// puts the panel in `panelOut`. The title's ribbon is `titleWidth` wide, ends included: a long
// title asks for a wider one.
template <class TDialog>
TDialog& MakeDialogPanel(engine::Transform& parent, const char* name, const char* title,
                         engine::Vector2 size, engine::Transform*& panelOut,
                         float titleWidth = 320.0f) {
    engine::RectTransform& root = MakeRect(name, parent, Stretch());
    auto& dialog = root.GetGameObject().AddComponent<TDialog>();
    engine::Image& panel =
        MakeStretchedPicture("Panel", root, "UI/Dialog/panel_large", Centered({0, 0}, size));
    panel.SetRaycastTarget(true);
    engine::Image& bar =
        MakeStretchedPicture("TitleBar", panel.GetTransform(), "UI/Dialog/title_bar",
                             Centered({0, size.y * 0.5f - 30.0f}, {titleWidth, 72}));
    MakeDisplayText("Title", bar.GetTransform(), Stretch(), title, 34);
    auto& animator = panel.GetGameObject().AddComponent<engine::Animator>();
    animator.SetController("Anim/Dialog");
    dialog._animator = animator;
    panelOut = &panel.GetTransform();
    return dialog;
}

// A kit button on the panel whose clicks run `handler` on the dialog.
template <class TDialog>
engine::Button& MakeDialogButton(engine::Transform& panel, TDialog& dialog, const char* name,
                                 const char* kind, engine::Vector2 position, const char* label,
                                 void (TDialog::*handler)()) {
    engine::Button& button = MakePictureButton(name, panel, kind, position, label, 30);
    engine::Ref<TDialog> self = dialog;
    button.OnClick().AddListener([self, handler] {
        if (TDialog* d = self.Get()) {
            (d->*handler)();
        }
    });
    return button;
}

}  // namespace game::ui_build
