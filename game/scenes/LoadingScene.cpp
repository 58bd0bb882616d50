#include "game/frame/LoadingManager.h"
#include "game/scenes/FrameScenes.h"
#include "game/scenes/UiBuild.h"

namespace game {

// The loading scene: the game's name and a bar that fills from the left while the set-up scene
// loads; an error text stays hidden unless the start-up stops.
void BuildLoadingScene(engine::Scene&) {
    const engine::Color background{0.08f, 0.10f, 0.14f, 1.0f};
    engine::Canvas& canvas = ui_build::MakeCanvas("LoadingCanvas", 10);
    engine::Transform& root = canvas.GetTransform();
    ui_build::MakeImage("Background", root, ui_build::Stretch(), background, true);
    ui_build::MakeText("Title", root, ui_build::Centered({0, 200}, {500, 90}), "slingclimb", 56,
                       engine::Color::White());
    ui_build::MakeText("Label", root, ui_build::Centered({0, -110}, {400, 40}), "Loading", 24,
                       {0.75f, 0.8f, 0.9f, 1.0f});
    engine::Image& track = ui_build::MakeImage(
        "BarTrack", root, ui_build::Centered({0, -160}, {360, 16}), {0.2f, 0.24f, 0.3f, 1.0f});
    engine::Image& fill =
        ui_build::MakeImage("BarFill", track.GetTransform(),
                            {{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, {0.45f, 0.8f, 1.0f, 1.0f});
    fill.GetTransform().SetLocalScale({0, 1, 0});
    engine::Text& error =
        ui_build::MakeText("Error", root, ui_build::Centered({0, -320}, {500, 260}), "", 22,
                           {1.0f, 0.65f, 0.6f, 1.0f}, engine::TextAnchor::UpperCenter);
    error.GetGameObject().SetActive(false);

    auto& manager = engine::GameObject::Create("LoadingManager").AddComponent<LoadingManager>();
    manager._progressRect = static_cast<engine::RectTransform&>(fill.GetTransform());
    manager._errorText = error;
}

}  // namespace game
