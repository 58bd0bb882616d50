/*
 * Supplies the templates for the two dialogs that offer a rewarded video. Each template wraps a
 * function that receives a parent, builds the panel with its contents under it and returns the
 * dialog component. AddChoice then connects the same two buttons to whichever dialog type it is
 * given.
 */
#include "game/result/ContinueDialog.h"
#include "game/result/ResultDialog.h"
#include "game/scenes/DialogLook.h"
#include "game/scenes/FrameScenes.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/UiBuild.h"

namespace game {

namespace {

using ui_build::Centered;

using ui_build::palette::Ink;

// The continue and result dialogs share the yes / no pair: yes asks for the rewarded video.
template <class TDialog>
void AddChoice(engine::Transform& panel, TDialog& dialog, const char* yes, const char* no) {
    // Any TDialog must have OnClickYesButton and OnClickNoButton, since both are passed as member
    // pointers. The buttons are stacked, with centres 95 apart.
    ui_build::MakeDialogButton(panel, dialog, "YesButton", "primary", {0, -80}, yes,
                               &TDialog::OnClickYesButton);
    ui_build::MakeDialogButton(panel, dialog, "NoButton", "secondary", {0, -175}, no,
                               &TDialog::OnClickNoButton);
}

// The panel both dialogs use.
constexpr engine::Vector2 PanelSize{480, 460};

}  // namespace

engine::Template<ContinueDialog> ContinueDialogTemplate() {
    return engine::Template<ContinueDialog>([](engine::Transform* parent) {
        // An output argument: MakeDialogPanel sets it to the panel it creates, so it may be
        // dereferenced only after that call.
        engine::Transform* panel = nullptr;
        auto& dialog = ui_build::MakeDialogPanel<ContinueDialog>(*parent, "ContinueDialog", "Oops!",
                                                                 PanelSize, panel);
        ui_build::MakeText("Message", *panel, Centered({0, 70}, {420, 110}),
                           "Watch a video to go on\nfrom your last ledge?", 28, Ink);
        AddChoice(*panel, dialog, "Continue", "No thanks");
        return &dialog;
    });
}

engine::Template<ResultDialog> ResultDialogTemplate() {
    return engine::Template<ResultDialog>([](engine::Transform* parent) {
        engine::Transform* panel = nullptr;
        auto& dialog = ui_build::MakeDialogPanel<ResultDialog>(*parent, "ResultDialog",
                                                               "Great climb!", PanelSize, panel);
        ui_build::MakeStretchedPicture("Coin", *panel, "UI/Icon/icon_coin",
                                       Centered({-70, 70}, {64, 64}));
        // The dialog keeps this label so that it can replace the starting "0". The text is centred
        // on x 40, so a longer count grows both ways, towards the coin as well as away from it.
        dialog._pointCountText =
            ui_build::MakeDisplayText("PointCount", *panel, Centered({40, 70}, {180, 80}), "0", 60);
        AddChoice(*panel, dialog, "Video: x3", "Collect");
        return &dialog;
    });
}

}  // namespace game
