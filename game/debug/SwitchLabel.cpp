/*
 * Sets text and colour together, so a label cannot mix two states.
 */
#include "game/debug/SwitchLabel.h"

#include "engine/ui/Text.h"

namespace game {

void ShowSwitchState(engine::Text& label, bool on) {
    label.SetText(on ? "ON" : "OFF");
    label.SetColor(on ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1});
}

}  // namespace game
