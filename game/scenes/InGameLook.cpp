/*
 * Builds the in-game scene's backdrop under the camera and its overlay canvas, and ties the
 * overlay to the components that drive it. BuildInGameUi passes the canvas's root through one
 * builder per part; each adds its objects and stores their handles in the shared InGameUi, which
 * goes back to the caller. Drag events take another path: the touch surface's listeners hand them
 * straight to the PullingActionController made beside it, which is given the camera and the
 * player.
 */
#include "game/scenes/InGameLook.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/DragSurface.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ingame/PlayerController.h"
#include "game/ingame/PullingActionController.h"
#include "game/ingame/ThemeBackdrop.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/UiBuild.h"

namespace game::in_game_look {

namespace {

using ui_build::Centered;
using ui_build::Placement;
using ui_build::Stretch;

constexpr int OverlayOrder = 100;
constexpr engine::Color AccentColor{1.0f, 0.78f, 0.18f, 1.0f};

// A picture of the kit stretched over a placement.
engine::Image& MakePicture(const char* name, engine::Transform& parent, const Placement& placement,
                           const char* path) {
    return ui_build::MakeStretchedPicture(name, parent, path, placement);
}

engine::Animator& AddAnimator(engine::Component& on, const char* controller) {
    auto& animator = on.GetGameObject().AddComponent<engine::Animator>();
    animator.SetController(controller);
    return animator;
}

void BuildTouchSurface(engine::Transform& canvas, engine::Camera& camera, PlayerController& player,
                       InGameUi& ui) {
    // A transparent image over the whole canvas carries both the drag surface and the controller,
    // so the two share one object and its lifetime.
    engine::Image& surface =
        ui_build::MakeImage("TouchSurface", canvas, Stretch(), engine::Color::Clear(), true);
    auto& drag = surface.GetGameObject().AddComponent<engine::DragSurface>();
    auto& pulling = surface.GetGameObject().AddComponent<PullingActionController>();
    pulling._mainCamera = camera;
    pulling._playerController = player;

    // The arrow grows from just beside the character towards the jump: the pivot lies below its
    // foot, its body stretches and its head rides on top.
    engine::RectTransform& arrow =
        ui_build::MakeRect("Arrow", canvas, {{0, 0}, {0, 0}, {0.5f, -0.3f}, {0, 0}, {56, 130}});
    // The body is anchored and pivoted at its bottom centre, so a change in its height moves only
    // its top edge. In the frame above, 130 high, the pivot of -0.3 lies 39 units below the bottom
    // edge.
    engine::Image& body =
        MakePicture("ArrowBody", arrow, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {44, 130}},
                    "UI/Aim/arrow_body");
    // Anchored to the body's top edge, the head follows the tip as the body's height changes. Its
    // pivot at 0.3 of 80 puts 24 units below that edge, so the two pictures overlap at the joint.
    MakePicture("ArrowHead", body.GetTransform(),
                {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.3f}, {0, 0}, {96, 80}}, "UI/Aim/arrow_head");
    arrow.GetGameObject().SetActive(false);
    pulling._arrowRect = arrow;
    pulling._arrowImage = body;

    // The listeners hold a checked handle by value, not the local reference, so an event that
    // comes once the controller is gone is dropped.
    engine::Ref<PullingActionController> self = pulling;
    drag.OnBeginDragEvent().AddListener([self](const engine::PointerEventData& data) {
        if (self) {
            self->BeginDragEvent(data);
        }
    });
    drag.OnDragEvent().AddListener([self](const engine::PointerEventData& data) {
        if (self) {
            self->DragEvent(data);
        }
    });
    drag.OnEndDragEvent().AddListener([self](const engine::PointerEventData& data) {
        if (self) {
            self->EndDragEvent(data);
        }
    });
    ui.pulling = pulling;
}

void BuildPoints(engine::Transform& canvas, InGameUi& ui) {
    // The plate's coin sits at its left end; the total fills the rest.
    engine::Image& plate =
        MakePicture("PointPlate", canvas, {{0, 1}, {0, 1}, {0, 1}, {14, -14}, {170, 64}},
                    "UI/Popup/point_popup");
    // The anchors span the plate and the size is added to its own: 170 - 70 leaves a width of 100.
    // Moving the centre right by 28 puts the text from 63 to 163, which leaves 63 units for the
    // coin and 7 at the right end.
    ui.pointText = ui_build::MakeDisplayText("PointText", plate.GetTransform(),
                                             {{0, 0}, {1, 1}, {0.5f, 0.5f}, {28, 0}, {-70, 0}}, "0",
                                             34, ui_build::palette::Ink);

    // Starts empty, to be filled through getPointText. The anchors sit in the canvas's bottom-left
    // corner and the pivot in the popup's middle, so its position is that of its centre, measured
    // from the corner.
    engine::Text& popup =
        ui_build::MakeText("PointPopup", canvas, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {160, 60}},
                           "", 40, AccentColor);
    ui.getPointText = popup;
    ui.getPointAnimator = AddAnimator(popup, "Anim/PointPopup");
}

void BuildTutorial(engine::Transform& canvas, InGameUi& ui) {
    engine::RectTransform& tutorial = ui_build::MakeRect("Tutorial", canvas, Stretch());
    engine::RectTransform& content = ui_build::MakeRect("Content", tutorial, Stretch());
    MakePicture("Hand", content, Centered({60, -60}, {120, 150}), "UI/Tutorial/hand");
    engine::Image& bubble =
        MakePicture("Bubble", content, Centered({0, 170}, {420, 130}), "UI/Dialog/panel");
    ui_build::MakeText("Text", bubble.GetTransform(), Stretch(),
                       "Drag down and let go\nto jump up!", 28, ui_build::palette::Ink);
    ui.tutorialAnimator = AddAnimator(tutorial, "Anim/Tutorial");
}

void BuildCutIns(engine::Transform& canvas, InGameUi& ui) {
    engine::RectTransform& cutIn = ui_build::MakeRect("CutIn", canvas, Stretch());
    // Each image is 220 wide with its centre 160 from the middle, so the inner edges lie at 50 and
    // -50 and 100 units stay free between them. No picture is chosen here; BuildInGameScene passes
    // both handles to the player.
    engine::Image& right = ui_build::MakeImage("Right", cutIn, Centered({160, -40}, {220, 220}),
                                               engine::Color::White());
    engine::Image& left = ui_build::MakeImage("Left", cutIn, Centered({-160, -40}, {220, 220}),
                                              engine::Color::White());
    ui.rightCutInImage = right;
    ui.leftCutInImage = left;
    ui.cutInAnimator = AddAnimator(cutIn, "Anim/CutIn");
}

void BuildClearBanner(engine::Transform& canvas, InGameUi& ui) {
    engine::RectTransform& banner = ui_build::MakeRect("ClearBanner", canvas, Stretch());
    MakePicture("Banner", banner, Centered({0, 120}, {500, 170}), "UI/Banner/clear_banner");
    ui.gameClearAnimator = AddAnimator(banner, "Anim/ClearBanner");
}

}  // namespace

void BuildBackdrop(engine::Camera& camera) {
    // The stage names its theme when it is built (ThemeBackdrop::SetTheme).
    auto& backdrop = engine::GameObject::Create("Backdrop", &camera.GetTransform());
    // With the camera at z -10, a local z of 20 puts the backdrop at world z 10, beyond the
    // climb's plane at z 0.
    backdrop.GetTransform().SetLocalPosition({0, 0, 20});
    backdrop.AddComponent<ThemeBackdrop>()._camera = camera;
}

InGameUi BuildInGameUi(engine::Camera& camera, PlayerController& player) {
    // The five calls below fill the nine handles between them, so the struct is complete only at
    // the return.
    InGameUi ui;
    engine::Canvas& canvas = ui_build::MakeCanvas("InGameCanvas", OverlayOrder);
    engine::Transform& root = canvas.GetTransform();
    BuildTouchSurface(root, camera, player, ui);
    BuildPoints(root, ui);
    BuildTutorial(root, ui);
    BuildCutIns(root, ui);
    BuildClearBanner(root, ui);
    return ui;
}

}  // namespace game::in_game_look
