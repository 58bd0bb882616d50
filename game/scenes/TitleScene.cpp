#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenes/FrameScenes.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/UiBuild.h"
#include "game/title/TitleManager.h"
#include "game/title/TitleTransition.h"

namespace game {
namespace {

// The first stage's sky and hills behind everything, scaled to fill the camera's view.
void BuildBackdrop(const engine::Camera& camera) {
    auto sprite = ui_build::LoadPicture("Stage/Theme/Rock/background");
    if (!sprite) {
        return;
    }
    auto& backdrop = engine::GameObject::Create("Backdrop");
    auto& renderer = backdrop.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetSortingOrder(-100);
    const float scale = 2.0f * camera.GetOrthographicSize() / sprite->GetWorldSize().y;
    backdrop.GetTransform().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace

// The title scene as far as it goes today: the logo, the stage label, the point total and the
// start button over the first stage's scenery.
void BuildTitleScene(engine::Scene&) {
    BuildBackdrop(BuildMainCamera({0.36f, 0.62f, 0.85f, 1.0f}));
    engine::Canvas& canvas = ui_build::MakeCanvas("TitleCanvas", 0);
    engine::Transform& root = canvas.GetTransform();
    ui_build::MakePicture("Logo", root, "UI/Title/logo", {0, 250});

    ui_build::MakePicture("StageBar", root, "UI/Dialog/title_bar", {0, 90});
    engine::Text& stage = ui_build::MakeDisplayText("StageLabel", root,
                                                    ui_build::Centered({0, 93}, {300, 56}), "", 36);

    // The point total: the coin with the number just after it, in the top-right corner.
    const engine::Vector2 topRight{1, 1};
    ui_build::MakePicture("PointIcon", root, "UI/Icon/icon_coin", {-176, -44}, topRight);
    engine::Text& points = ui_build::MakeDisplayText(
        "PointText", root, {topRight, topRight, {0, 0.5f}, {-140, -44}, {130, 50}}, "", 34,
        engine::Color::White(), engine::TextAnchor::MiddleLeft);

    ui_build::MakePictureButton("StartButton", root, "start", {0, -230}, "START", 46);

    auto& manager = engine::GameObject::Create("TitleManager");
    auto& title = manager.AddComponent<TitleManager>();
    title._pointText = points;
    title._stageText = stage;
    manager.AddComponent<TitleTransition>();
}

}  // namespace game
