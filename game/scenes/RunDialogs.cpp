#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "game/result/ContinueDialog.h"
#include "game/result/ResultDialog.h"
#include "game/scenes/FrameScenes.h"
#include "game/scenes/UiBuild.h"

namespace game {

namespace {

using ui_build::Centered;

constexpr engine::Color PanelColor{1.0f, 0.98f, 0.94f, 1.0f};
constexpr engine::Color InkColor{0.22f, 0.24f, 0.33f, 1.0f};
constexpr engine::Color YesColor{0.98f, 0.62f, 0.16f, 1.0f};
constexpr engine::Color NoColor{0.45f, 0.62f, 0.80f, 1.0f};

// A centred panel with a title, played in by the "Show" animation; returns the dialog's root.
template <class TDialog>
TDialog& MakePanel(engine::Transform& parent, const char* name, const char* title,
                   engine::Transform*& panelOut) {
    engine::RectTransform& root = ui_build::MakeRect(name, parent, ui_build::Stretch());
    auto& dialog = root.GetGameObject().AddComponent<TDialog>();
    engine::Image& panel =
        ui_build::MakeImage("Panel", root, Centered({0, 0}, {460, 420}), PanelColor, true);
    panel.SetSprite(engine::Resources::Load<engine::Sprite>("UI/Dialog/panel"));
    ui_build::MakeText("Title", panel.GetTransform(), Centered({0, 160}, {420, 60}), title, 40,
                       InkColor);
    auto& animator = panel.GetGameObject().AddComponent<engine::Animator>();
    animator.SetController("Anim/Dialog");
    dialog._animator = animator;
    panelOut = &panel.GetTransform();
    return dialog;
}

// The yes and no buttons, bound to the dialog through a checked handle.
template <class TDialog>
void AddChoice(engine::Transform& panel, TDialog& dialog, const char* yes, const char* no) {
    engine::Button& yesButton = ui_build::MakeButton("YesButton", panel, Centered({0, -70}, {340, 76}),
                                                     yes, YesColor);
    engine::Button& noButton = ui_build::MakeButton("NoButton", panel, Centered({0, -160}, {260, 64}),
                                                    no, NoColor);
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
        ui_build::MakeText("Message", *panel, Centered({0, 60}, {400, 100}),
                           "Watch a video to go on\nfrom your last ledge?", 28, InkColor);
        AddChoice(*panel, dialog, "Continue", "No thanks");
        return &dialog;
    });
}

engine::Template<ResultDialog> ResultDialogTemplate() {
    return engine::Template<ResultDialog>([](engine::Transform* parent) {
        engine::Transform* panel = nullptr;
        auto& dialog = MakePanel<ResultDialog>(*parent, "ResultDialog", "Great climb!", panel);
        engine::Image& coin = ui_build::MakeImage("Coin", *panel, Centered({-70, 70}, {60, 60}),
                                                  engine::Color::White());
        coin.SetSprite(engine::Resources::Load<engine::Sprite>("UI/Icon/icon_coin"));
        dialog._pointCountText = ui_build::MakeText("PointCount", *panel, Centered({30, 70}, {160, 70}),
                                                    "0", 52, InkColor);
        AddChoice(*panel, dialog, "x3 with a video", "Collect");
        return &dialog;
    });
}

}  // namespace game
