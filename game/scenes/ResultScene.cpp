/*
 * Builds the result screen in one pass: camera, canvas with its pictures and texts, then a
 * separate manager object that the button reports to. The listener is attached last, once both the
 * button and the manager exist.
 */
#include "engine/ui/Button.h"
#include "game/result/ResultManager.h"
#include "game/savedata/StandardSaveData.h"
#include "game/scenes/FrameScenes.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/UiBuild.h"

namespace game {

// The result scene: the saved point total on a dialog panel over the loading backdrop, and the
// one button back to the title.
void BuildResultScene(engine::Scene&) {
    BuildMainCamera({0.36f, 0.62f, 0.85f, 1.0f});
    engine::Canvas& canvas = ui_build::MakeCanvas("ResultCanvas", 0);
    engine::Transform& root = canvas.GetTransform();
    ui_build::MakeStretchedPicture("Background", root, "UI/Loading/background",
                                   ui_build::Stretch());
    ui_build::MakePicture("Logo", root, "UI/Title/logo", {0, 270});
    ui_build::MakePicture("Panel", root, "UI/Dialog/panel", {0, -20});
    ui_build::MakePicture("TitleBar", root, "UI/Dialog/title_bar", {0, 92});
    ui_build::MakeDisplayText("Title", root, ui_build::Centered({0, 96}, {300, 56}), "RESULT", 34);
    ui_build::MakeText("TotalLabel", root, ui_build::Centered({0, 20}, {400, 44}), "Total points",
                       28, ui_build::palette::Ink)
        .SetFontFace(engine::FontFace::Display);
    // The total is read from the save data once, while the scene is being built; nothing here
    // refreshes the text if the saved value changes later.
    ui_build::MakeDisplayText("PointText", root, ui_build::Centered({0, -40}, {400, 70}),
                              std::to_string(StandardSaveData::LoadPoint()), 52);
    engine::Button& back =
        ui_build::MakePictureButton("GoTitleButton", root, "primary", {0, -260}, "TITLE");

    auto& object = engine::GameObject::Create("ResultManager");
    auto& manager = object.AddComponent<ResultManager>();
    object.AddComponent<ResultTransition>();
    // The button and the manager sit on different objects, so the listener holds a Ref and tests
    // it on each click instead of capturing a plain reference that could outlive the manager.
    engine::Ref<ResultManager> self = manager;
    back.OnClick().AddListener([self] {
        if (self) {
            self->OnClickGoTitleButton();
        }
    });
}

}  // namespace game
