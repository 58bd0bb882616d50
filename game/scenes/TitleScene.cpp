#include "game/scenes/FrameScenes.h"
#include "game/scenes/UiBuild.h"
#include "game/title/TitleManager.h"
#include "game/title/TitleTransition.h"

namespace game {

// The title scene as far as it goes today: the name, the stage label and the point total.
void BuildTitleScene(engine::Scene&) {
    BuildMainCamera({0.36f, 0.62f, 0.85f, 1.0f});
    engine::Canvas& canvas = ui_build::MakeCanvas("TitleCanvas", 0);
    engine::Transform& root = canvas.GetTransform();
    ui_build::MakeText("Title", root, ui_build::Centered({0, 260}, {500, 100}), "slingclimb", 64,
                       engine::Color::White());
    engine::Text& stage =
        ui_build::MakeText("StageLabel", root, ui_build::Centered({0, 120}, {400, 50}), "", 34,
                           engine::Color::White());
    engine::Text& points =
        ui_build::MakeText("PointText", root, {{1, 1}, {1, 1}, {1, 1}, {-24, -24}, {200, 44}}, "",
                           30, engine::Color::White(), engine::TextAnchor::MiddleRight);

    auto& manager = engine::GameObject::Create("TitleManager");
    auto& title = manager.AddComponent<TitleManager>();
    title._pointText = points;
    title._stageText = stage;
    manager.AddComponent<TitleTransition>();
}

}  // namespace game
