/*
 * Assembles the objects that the set-up component needs: a services root carrying the managers,
 * and a separate object with the SetupManager that is handed that root. The dialog canvas and the
 * ad notice canvas hang under the root, so they share its lifetime. The dialog manager receives a
 * template for each dialog, including the quit dialog defined here. Canvas orders decide the
 * layering: dialogs at 500, the ad notice above them at 900.
 */
#include "engine/anim/Animator.h"
#include "engine/platform/Settings.h"
#include "game/ads/AdManager.h"
#include "game/ads/SocialSdkManager.h"
#include "game/frame/ApplicationQuitDialog.h"
#include "game/frame/DialogManager.h"
#include "game/frame/SetupManager.h"
#include "game/result/ContinueDialog.h"
#include "game/result/ResultDialog.h"
#include "game/scenes/FrameScenes.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/TitleLook.h"
#include "game/scenes/UiBuild.h"
#include "game/title/NoPointDialog.h"
#include "game/title/PurchaseDialog.h"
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
    engine::Image& filter = ui_build::MakeStretchedPicture("Filter", dialogCanvas.GetTransform(),
                                                           "UI/Dialog/filter", ui_build::Stretch());
    filter.SetRaycastTarget(true);
    // Starts inactive, so that it neither dims the screen nor takes touches while no dialog is
    // open.
    filter.GetGameObject().SetActive(false);
    dialogs._filter = filter.GetGameObject();
    // Comes after the filter among the canvas's children, so what is placed under it lies over the
    // dimming and not beneath it.
    dialogs._dialogRoot =
        ui_build::MakeRect("DialogRoot", dialogCanvas.GetTransform(), ui_build::Stretch());
    // These are recipes, not dialogs: each needs a parent to build under, and that is supplied
    // when the template is run.
    dialogs._applicationQuitDialog = ApplicationQuitDialogTemplate();
    dialogs._continueDialog = ContinueDialogTemplate();
    dialogs._resultDialog = ResultDialogTemplate();
    dialogs._purchaseDialog = PurchaseDialogTemplate();
    dialogs._noPointDialog = NoPointDialogTemplate();

    BuildAdManager(services);
    services.AddComponent<SocialSdkManager>();
    services.AddComponent<AttributionStarter>();

    // Comes last, when the root already carries its managers and canvases, and stays outside that
    // root as an object of its own.
    auto& setup = engine::GameObject::Create("SetupManager").AddComponent<SetupManager>();
    setup._dontDestroyObject = services;
}

// The ad manager with its unit controllers and its error notice: a label over everything but the
// ads themselves, shown by its animator's "ErrorMessage" state.
void BuildAdManager(engine::GameObject& services) {
    auto& ads = services.AddComponent<AdManager>();
    ads._appKey = engine::Settings::GetString("ads.appKey");
    // The three controllers sit on the same object as the ad manager, which keeps a reference to
    // each.
    ads._rewardVideoController = services.AddComponent<RewardVideoController>();
    ads._interstitialController = services.AddComponent<InterstitialController>();
    ads._bannerController = services.AddComponent<BannerController>();
    engine::Canvas& canvas = ui_build::MakeCanvas("AdNoticeCanvas", 900, &services.GetTransform());
    engine::Text& notice = ui_build::MakeText("ErrorNotice", canvas.GetTransform(),
                                              ui_build::Centered({0, -250}, {500, 150}), "", 24,
                                              ui_build::palette::Cream);
    notice.SetFontFace(engine::FontFace::Display);
    notice.SetOutline(ui_build::palette::Ink, ui_build::DisplayOutline);
    // Replaces the cream passed to MakeText with white at zero alpha. The notice is thus invisible
    // at the start while its object stays active, as the animator on it needs.
    notice.SetColor({1, 1, 1, 0});
    auto& animator = notice.GetGameObject().AddComponent<engine::Animator>();
    animator.SetController("Anim/AdErrorNotice");
    ads._errorText = notice;
    ads._animator = animator;
}

// The dialog component sits on a root stretched over the parent, while the animator sits on the
// panel inside it, so the animation acts on the panel and its children and leaves the root alone.
engine::Template<ApplicationQuitDialog> ApplicationQuitDialogTemplate() {
    return engine::Template<ApplicationQuitDialog>([](engine::Transform* parent) {
        engine::RectTransform& root =
            ui_build::MakeRect("ApplicationQuitDialog", *parent, ui_build::Stretch());
        auto& dialog = root.GetGameObject().AddComponent<ApplicationQuitDialog>();
        engine::Image& panel = ui_build::MakePicture("Panel", root, "UI/Dialog/panel", {0, 0});
        panel.SetRaycastTarget(true);
        // Anchored to the middle of the panel's top edge, so half of the bar stands above the
        // panel. The title below uses the same anchor, 4 higher.
        ui_build::MakePicture("TitleBar", panel.GetTransform(), "UI/Dialog/title_bar", {0, 0},
                              {0.5f, 1.0f});
        ui_build::MakeDisplayText("Title", panel.GetTransform(),
                                  {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 4}, {280, 56}}, "Quit",
                                  32);
        ui_build::MakeText("Message", panel.GetTransform(), ui_build::Centered({0, 30}, {400, 60}),
                           "Quit the game?", 30, ui_build::palette::Ink)
            .SetFontFace(engine::FontFace::Display);
        engine::Button& yes = ui_build::MakePictureButton("YesButton", panel.GetTransform(),
                                                          "primary", {-104, -72}, "Yes");
        engine::Button& no = ui_build::MakePictureButton("NoButton", panel.GetTransform(),
                                                         "secondary", {104, -72}, "No");
        // Both listeners capture this Ref and test it, because a click must do nothing once the
        // dialog is gone.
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
        // The pointer gives access without ownership: the component belongs to the object built
        // under the parent.
        return &dialog;
    });
}

}  // namespace game
