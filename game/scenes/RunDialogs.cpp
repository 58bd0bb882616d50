#include "engine/anim/Animator.h"
#include "game/result/ContinueDialog.h"
#include "game/result/ResultDialog.h"
#include "game/scenes/FrameScenes.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/UiBuild.h"

namespace game {

namespace {

using ui_build::Centered;

using ui_build::palette::Ink;

// A centred panel with a title, played in by the "Show" animation; returns the dialog's root.
template <class TDialog>
TDialog& MakePanel(engine::Transform& parent, const char* name, const char* title,
                   engine::Transform*& panelOut) {
    engine::RectTransform& root = ui_build::MakeRect(name, parent, ui_build::Stretch());
    auto& dialog = root.GetGameObject().AddComponent<TDialog>();
    engine::Image& panel = ui_build::MakeStretchedPicture("Panel", root, "UI/Dialog/panel_large",
                                                          Centered({0, 0}, {480, 460}));
    panel.SetRaycastTarget(true);
    engine::Image& bar = ui_build::MakeStretchedPicture(
        "TitleBar", panel.GetTransform(), "UI/Dialog/title_bar", Centered({0, 200}, {320, 72}));
    ui_build::MakeDisplayText("Title", bar.GetTransform(), ui_build::Stretch(), title, 34);
    auto& animator = panel.GetGameObject().AddComponent<engine::Animator>();
    animator.SetController("Anim/Dialog");
    dialog._animator = animator;
    panelOut = &panel.GetTransform();
    return dialog;
}

// The yes and no buttons, bound to the dialog through a checked handle.
template <class TDialog>
void AddChoice(engine::Transform& panel, TDialog& dialog, const char* yes, const char* no) {
    engine::Button& yesButton =
        ui_build::MakePictureButton("YesButton", panel, "primary", {0, -80}, yes, 30);
    engine::Button& noButton =
        ui_build::MakePictureButton("NoButton", panel, "secondary", {0, -175}, no, 30);
    engine::Ref<TDialog> self = dialog;
    yesButton.OnClick().AddListener([self] {
        if (self) {
            self->OnClickYesButton();
        }
    });
    noButton.OnClick().AddListener([self] {
        if (self) {
            self->OnClickNoButton();
        }
    });
}

}  // namespace

engine::Template<ContinueDialog> ContinueDialogTemplate() {
    return engine::Template<ContinueDialog>([](engine::Transform* parent) {
        engine::Transform* panel = nullptr;
        auto& dialog = MakePanel<ContinueDialog>(*parent, "ContinueDialog", "Oops!", panel);
        ui_build::MakeText("Message", *panel, Centered({0, 70}, {420, 110}),
                           "Watch a video to go on\nfrom your last ledge?", 28, Ink);
        AddChoice(*panel, dialog, "Continue", "No thanks");
        return &dialog;
    });
}

engine::Template<ResultDialog> ResultDialogTemplate() {
    return engine::Template<ResultDialog>([](engine::Transform* parent) {
        engine::Transform* panel = nullptr;
        auto& dialog = MakePanel<ResultDialog>(*parent, "ResultDialog", "Great climb!", panel);
        ui_build::MakeStretchedPicture("Coin", *panel, "UI/Icon/icon_coin",
                                       Centered({-70, 70}, {64, 64}));
        dialog._pointCountText =
            ui_build::MakeDisplayText("PointCount", *panel, Centered({40, 70}, {180, 80}), "0", 60);
        AddChoice(*panel, dialog, "x3 with a video", "Collect");
        return &dialog;
    });
}

}  // namespace game
