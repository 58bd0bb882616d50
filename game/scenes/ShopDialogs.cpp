/*
 * Supplies the templates for the shop's purchase and not-enough-coins dialogs. Each builds its
 * panel through MakeDialogPanel, fills it with pictures and texts, and passes its buttons through
 * WithSound to give them a click clip. The purchase dialog also keeps its thumbnail and two point
 * texts, so that it can fill them in for the skin on offer.
 */
#include "game/audio/ButtonWithSound.h"
#include "game/scenes/DialogLook.h"
#include "game/scenes/TitleLook.h"
#include "game/title/NoPointDialog.h"
#include "game/title/PurchaseDialog.h"
#include "game/title/ThumbnailController.h"

namespace game {

namespace {

using ui_build::Centered;
using ui_build::palette::Ink;

// A coin with a number beside it, centred on `position`.
engine::Text& MakePointRow(engine::Transform& panel, const char* name, engine::Vector2 position) {
    // The coin goes 50 left of the given position and the text box 30 right. For x = -110 the coin
    // is centred at -160 and the 120-wide text runs from -140 to -20; left alignment keeps the
    // digits beside the coin however many there are.
    ui_build::MakeStretchedPicture(std::string(name) + "Coin", panel, "UI/Icon/icon_coin",
                                   Centered({position.x - 50, position.y}, {44, 44}));
    return ui_build::MakeDisplayText(name, panel,
                                     Centered({position.x + 30, position.y}, {120, 50}), "0", 40,
                                     engine::Color::White(), engine::TextAnchor::MiddleLeft);
}

// Adds the sound component to the button's own object, so it must be called once per button.
void WithSound(engine::Button& button, const char* clip) {
    button.GetGameObject().AddComponent<ButtonWithSound>()._seClipName = clip;
}

}  // namespace

engine::Template<PurchaseDialog> PurchaseDialogTemplate() {
    return engine::Template<PurchaseDialog>([](engine::Transform* parent) {
        engine::Transform* panel = nullptr;
        auto& dialog = ui_build::MakeDialogPanel<PurchaseDialog>(
            *parent, "PurchaseDialog", "Buy this skin?", {480, 560}, panel);
        ui_build::MakeStretchedPicture("Card", *panel, "UI/Skin/skin_card",
                                       Centered({0, 140}, {150, 150}));
        dialog._thumbnailController = MakeThumbnail(*panel, {0, 148});
        // The row before the purchase ends at x -20 and the coin of the row after it starts at 38,
        // which leaves the middle for the arrow.
        dialog._beforePointText = MakePointRow(*panel, "BeforePoint", {-110, 10});
        ui_build::MakeText("Arrow", *panel, Centered({0, 10}, {60, 50}), "\xE2\x86\x92", 40, Ink);
        dialog._afterPointText = MakePointRow(*panel, "AfterPoint", {110, 10});
        // Buying has its own clip, while refusing uses the same one as the OK button of the other
        // dialog.
        WithSound(ui_build::MakeDialogButton(*panel, dialog, "YesButton", "primary", {0, -95},
                                             "Buy", &PurchaseDialog::OnClickYesButton),
                  "Se_Purchase");
        WithSound(ui_build::MakeDialogButton(*panel, dialog, "NoButton", "secondary", {0, -190},
                                             "Not now", &PurchaseDialog::OnClickNoButton),
                  "Se_Button");
        return &dialog;
    });
}

// There is nothing to choose here, so a single button closes the layout, and no label is stored in
// the dialog because the texts are fixed.
engine::Template<NoPointDialog> NoPointDialogTemplate() {
    return engine::Template<NoPointDialog>([](engine::Transform* parent) {
        engine::Transform* panel = nullptr;
        auto& dialog = ui_build::MakeDialogPanel<NoPointDialog>(
            *parent, "NoPointDialog", "Not enough coins", {480, 400}, panel, 430.0f);
        ui_build::MakeStretchedPicture("Coin", *panel, "UI/Icon/icon_coin",
                                       Centered({0, 70}, {72, 72}));
        ui_build::MakeText("Message", *panel, Centered({0, -10}, {420, 80}),
                           "Climb more stages\nto earn coins!", 28, Ink);
        WithSound(ui_build::MakeDialogButton(*panel, dialog, "OkButton", "primary", {0, -120}, "OK",
                                             &NoPointDialog::OnClickOkButton),
                  "Se_Button");
        return &dialog;
    });
}

}  // namespace game
