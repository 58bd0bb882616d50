#include "game/frame/LoadingManager.h"
#include "game/scenes/FrameScenes.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/UiBuild.h"

namespace game {

// The loading scene: the logo over a bright sky and a bar that fills from the left while the
// set-up scene loads; an error text stays hidden unless the start-up stops.
void BuildLoadingScene(engine::Scene&) {
    engine::Canvas& canvas = ui_build::MakeCanvas("LoadingCanvas", 10);
    engine::Transform& root = canvas.GetTransform();
    ui_build::MakeStretchedPicture("Background", root, "UI/Loading/background", ui_build::Stretch())
        .SetRaycastTarget(true);
    ui_build::MakePicture("Logo", root, "UI/Title/logo", {0, 170});
    engine::Text& label = ui_build::MakeDisplayText(
        "Label", root, ui_build::Centered({0, -110}, {400, 44}), "Loading...", 28);
    engine::Image& track =
        ui_build::MakePicture("BarTrack", root, "UI/Loading/bar_frame", {0, -160});
    // The fill sits in the frame's inner track, 9 reference pixels in from its left end.
    engine::Image& fill =
        ui_build::MakeStretchedPicture("BarFill", track.GetTransform(), "UI/Loading/bar_fill",
                                       {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {9, 1.5f}, {362, 18}});
    fill.GetTransform().SetLocalScale({0, 1, 0});
    engine::Text& error =
        ui_build::MakeText("Error", root, ui_build::Centered({0, -320}, {500, 260}), "", 22,
                           ui_build::palette::Ink, engine::TextAnchor::UpperCenter);
    error.GetGameObject().SetActive(false);

    auto& manager = engine::GameObject::Create("LoadingManager").AddComponent<LoadingManager>();
    manager._progressRect = static_cast<engine::RectTransform&>(fill.GetTransform());
    manager._errorText = error;
    manager._loadingParts = {label.GetGameObject(), track.GetGameObject()};
}

}  // namespace game
