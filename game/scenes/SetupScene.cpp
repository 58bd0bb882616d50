#include "engine/anim/Animator.h"
#include "game/frame/ApplicationQuitDialog.h"
#include "game/frame/DialogManager.h"
#include "game/frame/SetupManager.h"
#include "game/scenes/FrameScenes.h"
#include "game/scenes/UiBuild.h"
#include "game/ui/SyncAnimator.h"

namespace game {

// The set-up scene: the set-up component and the second kept root, with the dialog framework (its
// filter dims everything behind an open dialog and takes the touches).
void BuildSetupScene(engine::Scene&) {
    BuildMainCamera({0.08f, 0.10f, 0.14f, 1.0f});

    auto& services = engine::GameObject::Create("SetupServices");
    services.AddComponent<SyncAnimator>();
    engine::Canvas& dialogCanvas =
        ui_build::MakeCanvas("DialogCanvas", 500, &services.GetTransform());
    auto& dialogs = dialogCanvas.GetGameObject().AddComponent<DialogManager>();
    engine::Image& filter = ui_build::MakeImage("Filter", dialogCanvas.GetTransform(),
                                                ui_build::Stretch(), {0, 0, 0, 0.6f}, true);
    filter.GetGameObject().SetActive(false);
    dialogs._filter = filter.GetGameObject();
    dialogs._dialogRoot =
        ui_build::MakeRect("DialogRoot", dialogCanvas.GetTransform(), ui_build::Stretch());
    dialogs._applicationQuitDialog = ApplicationQuitDialogTemplate();

    auto& setup = engine::GameObject::Create("SetupManager").AddComponent<SetupManager>();
    setup._dontDestroyObject = services;
}

engine::Template<ApplicationQuitDialog> ApplicationQuitDialogTemplate() {
    return engine::Template<ApplicationQuitDialog>([](engine::Transform* parent) {
        engine::RectTransform& root =
            ui_build::MakeRect("ApplicationQuitDialog", *parent, ui_build::Stretch());
        auto& dialog = root.GetGameObject().AddComponent<ApplicationQuitDialog>();
        engine::Image& panel =
            ui_build::MakeImage("Panel", root, ui_build::Centered({0, 0}, {440, 260}),
                                {0.15f, 0.17f, 0.22f, 1.0f}, true);
        ui_build::MakeText("Message", panel.GetTransform(), ui_build::Centered({0, 55}, {400, 60}),
                           "Quit the game?", 32, engine::Color::White());
        engine::Button& yes = ui_build::MakeButton("YesButton", panel.GetTransform(),
                                                   ui_build::Centered({-100, -60}, {160, 70}),
                                                   "Yes", {0.75f, 0.3f, 0.3f, 1.0f});
        engine::Button& no = ui_build::MakeButton("NoButton", panel.GetTransform(),
                                                  ui_build::Centered({100, -60}, {160, 70}), "No",
                                                  {0.35f, 0.4f, 0.48f, 1.0f});
        engine::Ref<ApplicationQuitDialog> self = dialog;
        yes.OnClick().AddListener([self] {
            if (self)
                self->OnClickYesButton();
        });
        no.OnClick().AddListener([self] {
            if (self)
                self->OnClickNoButton();
        });
        auto& animator = panel.GetGameObject().AddComponent<engine::Animator>();
        animator.SetController("Anim/Dialog");
        dialog._animator = animator;
        return &dialog;
    });
}

}  // namespace game
