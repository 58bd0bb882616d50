#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/savedata/SaveProblemNotice.h"
#include "game/scenes/FrameScenes.h"
#include "game/scenes/UiBuild.h"

namespace game {

// A strip near the bottom of the screen (clear of the banner ad's place below it and of the
// counters at the top), above everything else, the fade cover included; hidden until progress
// cannot be saved.
void BuildSaveProblemNotice(engine::Transform& parent) {
    engine::Canvas& canvas = ui_build::MakeCanvas("SaveProblemCanvas", 1100, &parent);
    auto& notice = canvas.GetGameObject().AddComponent<SaveProblemNotice>();
    const ui_build::Placement strip{{0, 0}, {1, 0}, {0.5f, 0}, {0, 96}, {-32, 40}};
    engine::Image& plate = ui_build::MakeImage("Plate", canvas.GetTransform(), strip,
                                               engine::Color{0.12f, 0.10f, 0.16f, 0.88f});
    engine::Text& text = ui_build::MakeText("Text", plate.GetTransform(), ui_build::Stretch(), "",
                                            17, engine::Color{1.0f, 0.86f, 0.55f, 1.0f});
    text.SetWrap(true);
    notice._plate = plate.GetGameObject();
    notice._text = text;
}

}  // namespace game
