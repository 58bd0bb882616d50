#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/ScrollRect.h"
#include "game/scenes/ButtonBinding.h"
#include "game/scenes/FrameScenes.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/TitleLook.h"
#include "game/scenes/UiBuild.h"
#include "game/title/CharacterSelectController.h"
#include "game/title/CharacterSkinNodeController.h"
#include "game/title/NodeGridLayout.h"
#include "game/title/SkinSelectViewController.h"
#include "game/title/SoundToggleController.h"
#include "game/title/StartViewController.h"
#include "game/title/ThumbnailController.h"
#include "game/title/TitleManager.h"
#include "game/title/TitleTransition.h"

namespace game {
namespace {

using ui_build::BindClick;
using ui_build::Centered;

// A round button of the kit with an icon on its face and, optionally, a caption below it.
engine::Button& MakeIconButton(const std::string& name, engine::Transform& parent,
                               std::string_view icon, engine::Vector2 position,
                               engine::Vector2 anchor, const std::string& caption = {}) {
    engine::Button& button = ui_build::MakePictureButton(name, parent, "round", {0, 0}, "");
    auto& rect = static_cast<engine::RectTransform&>(button.GetTransform());
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetAnchoredPosition(position);
    ui_build::MakePicture("Icon", ui_build::ButtonFace(button), "UI/Icon/icon_" + std::string(icon),
                          {0, 0});
    if (!caption.empty()) {
        ui_build::MakeDisplayText("Caption", rect, Centered({0, -58}, {140, 34}), caption, 22);
    }
    return button;
}

// The icon that MakeIconButton put on the button's face.
engine::Image& ButtonIcon(engine::Button& button) {
    return *ui_build::ButtonFace(button).GetChild(0).GetGameObject().GetComponent<engine::Image>();
}

// The start view: logo, stage label, the start and skin buttons and the maker's pages.
StartViewController& BuildStartView(engine::Transform& root) {
    engine::RectTransform& view = ui_build::MakeRect("StartView", root, ui_build::Stretch());
    auto& controller = view.GetGameObject().AddComponent<StartViewController>();

    ui_build::MakePicture("Logo", view, "UI/Title/logo", {0, 250});
    ui_build::MakePicture("StageBar", view, "UI/Dialog/title_bar", {0, 70});
    controller._stageNoText =
        ui_build::MakeDisplayText("StageLabel", view, Centered({0, 73}, {300, 56}), "", 36);

    engine::Button& start =
        ui_build::MakePictureButton("StartButton", view, "start", {0, -50}, "START", 46);
    BindClick(start, controller, &StartViewController::OnClickStartButton);

    const engine::Vector2 bottom{0.5f, 0.0f};
    BindClick(MakeIconButton("SkinButton", view, "shop", {0, 270}, bottom, "SKINS"), controller,
              &StartViewController::OnClickSkinButton);
    BindClick(MakeIconButton("PrivacyButton", view, "privacy", {-180, 160}, bottom, "Privacy"),
              controller, &StartViewController::OnClickPrivacyPolicyButton);
    BindClick(MakeIconButton("TermsButton", view, "terms", {180, 160}, bottom, "Terms"), controller,
              &StartViewController::OnClickTermsOfServiceButton);
    return controller;
}

// One entry of the skin list: the card, the thumbnail in its window, the price tag and the mark.
engine::Template<CharacterSkinNodeController> SkinNodeTemplate() {
    return engine::Template<CharacterSkinNodeController>([](engine::Transform* parent) {
        engine::Image& card =
            ui_build::MakePicture("SkinNode", *parent, "UI/Skin/skin_card", {0, 0});
        card.SetRaycastTarget(true);
        auto& node = card.GetGameObject().AddComponent<CharacterSkinNodeController>();
        auto& button = card.GetGameObject().AddComponent<engine::Button>();
        BindClick(button, node, &CharacterSkinNodeController::OnClickButton);
        engine::Image& selected = ui_build::MakeStretchedPicture(
            "SelectIcon", card.GetTransform(), "UI/Skin/skin_card_selected", ui_build::Stretch());
        ui_build::MakePicture("Check", selected.GetTransform(), "UI/Icon/icon_check", {42, 42});
        selected.GetGameObject().SetActive(false);
        node._selectIconObject = selected.GetGameObject();
        node._thumbnailController = MakeThumbnail(card.GetTransform(), {0, 6});
        return &node;
    });
}

// The skin view: a panel with the preview figure, the scrolled grid of skins and a close button.
SkinSelectViewController& BuildSkinView(engine::Transform& root) {
    engine::RectTransform& view = ui_build::MakeRect("SkinView", root, ui_build::Stretch());
    auto& controller = view.GetGameObject().AddComponent<SkinSelectViewController>();
    auto& list = view.GetGameObject().AddComponent<CharacterSelectController>();
    controller._characterSelectController = list;

    engine::Image& panel = ui_build::MakeStretchedPicture("Panel", view, "UI/Dialog/panel_large",
                                                          Centered({0, -40}, {520, 720}));
    panel.SetRaycastTarget(true);
    engine::Transform& p = panel.GetTransform();
    engine::Image& bar = ui_build::MakeStretchedPicture("TitleBar", p, "UI/Dialog/title_bar",
                                                        Centered({0, 345}, {320, 72}));
    ui_build::MakeDisplayText("Title", bar.GetTransform(), ui_build::Stretch(), "SKINS", 34);

    // The preview stands on a small round of sky.
    ui_build::MakeStretchedPicture("PreviewGround", p, "UI/Skin/skin_card",
                                   Centered({0, 200}, {200, 200}));
    engine::Image& preview =
        ui_build::MakeImage("Preview", p, Centered({0, 206}, {176, 176}), engine::Color::White());
    list._playerSpriteRenderer = preview;
    // The in-game climber's own animation: its idle cycle flips the preview's frames.
    auto& animator = preview.GetGameObject().AddComponent<engine::Animator>();
    animator.SetController("Anim/Player");
    list._playerAnimator = animator;
    engine::Ref<CharacterSelectController> owner = list;
    animator.AddEventHandler("IdleAnimationEvent", list, [owner](const engine::AnimationEvent& e) {
        if (CharacterSelectController* select = owner.Get()) {
            select->IdleAnimationEvent(e.intParameter);
        }
    });

    engine::RectTransform& viewport =
        ui_build::MakeRect("Viewport", p, Centered({0, -120}, {500, 400}));
    viewport.GetGameObject().AddComponent<engine::RectMask2D>();
    // An invisible plate takes the drags between the cards, so the whole grid scrolls.
    ui_build::MakeImage("Hit", viewport, ui_build::Stretch(), {1, 1, 1, 0}, true);
    engine::RectTransform& content =
        ui_build::MakeRect("Content", viewport, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 400}});
    content.GetGameObject().AddComponent<NodeGridLayout>();
    auto& scroll = viewport.GetGameObject().AddComponent<engine::ScrollRect>();
    scroll.SetContent(&content);
    scroll.SetViewport(&viewport);
    list._nodeRoot = content;
    list._nodePrefab = SkinNodeTemplate();

    engine::Button& close = ui_build::MakePictureButton("CloseButton", p, "close", {0, 0}, "");
    auto& closeRect = static_cast<engine::RectTransform&>(close.GetTransform());
    closeRect.SetAnchorMin({1, 1});
    closeRect.SetAnchorMax({1, 1});
    closeRect.SetAnchoredPosition({-20, -20});
    BindClick(close, controller, &SkinSelectViewController::OnClickCloseButton);

    view.GetGameObject().SetActive(false);
    return controller;
}

}  // namespace

// A skin's thumbnail: the picture at 96 x 96 and the price tag below it.
ThumbnailController& MakeThumbnail(engine::Transform& parent, engine::Vector2 position) {
    engine::RectTransform& root =
        ui_build::MakeRect("Thumbnail", parent, Centered(position, {96, 96}));
    auto& thumbnail = root.GetGameObject().AddComponent<ThumbnailController>();
    thumbnail._thumbnailImage =
        ui_build::MakeImage("Picture", root, Centered({0, 0}, {96, 96}), engine::Color::White());
    engine::Image& tag = ui_build::MakePicture("PriceTag", root, "UI/Skin/price_tag", {0, -46});
    // The tag's picture carries the coin on its left; the number fills the rest.
    thumbnail._priceText =
        ui_build::MakeDisplayText("Price", tag.GetTransform(), Centered({14, 1}, {60, 36}), "", 22);
    thumbnail._priceObject = tag.GetGameObject();
    return thumbnail;
}

// The title scene: the saved stage's scenery behind the start view (logo, stage label, start,
// skins, the maker's pages) and the skin view, with the point total and the sound toggle on top.
void BuildTitleScene(engine::Scene&) {
    engine::Camera& camera = BuildMainCamera({0.36f, 0.62f, 0.85f, 1.0f});
    // The stage's foot, as the climber sees it before the first jump.
    camera.GetTransform().SetPosition({0, camera.GetOrthographicSize() - 0.6f, -10});
    auto& stageRoot = engine::GameObject::Create("StageRoot");

    engine::Canvas& canvas = ui_build::MakeCanvas("TitleCanvas", 0);
    engine::Transform& root = canvas.GetTransform();
    StartViewController& start = BuildStartView(root);
    SkinSelectViewController& skins = BuildSkinView(root);

    // The point total: the coin with the number just after it, in the top-right corner.
    const engine::Vector2 topRight{1, 1};
    ui_build::MakePicture("PointIcon", root, "UI/Icon/icon_coin", {-176, -44}, topRight);
    engine::Text& points = ui_build::MakeDisplayText(
        "PointText", root, {topRight, topRight, {0, 0.5f}, {-140, -44}, {130, 50}}, "", 34,
        engine::Color::White(), engine::TextAnchor::MiddleLeft);

    engine::Button& sound = MakeIconButton("SoundButton", root, "sound_on", {60, -50}, {0, 1});
    auto& toggle = sound.GetGameObject().AddComponent<SoundToggleController>();
    toggle._icon = ButtonIcon(sound);
    toggle._soundOnSprite = ui_build::LoadPicture("UI/Icon/icon_sound_on");
    toggle._soundOffSprite = ui_build::LoadPicture("UI/Icon/icon_sound_off");
    BindClick(sound, toggle, &SoundToggleController::OnClickButton);

    auto& manager = engine::GameObject::Create("TitleManager");
    auto& title = manager.AddComponent<TitleManager>();
    title._pointText = points;
    title._startViewController = start;
    title._skinSelectViewController = skins;
    title._stageRoot = stageRoot.GetTransform();
    manager.AddComponent<TitleTransition>();
}

}  // namespace game
