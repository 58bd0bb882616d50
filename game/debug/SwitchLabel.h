#pragma once

namespace engine {
class Text;
}

namespace game {

// Shows a debug switch's state on its label: "ON" in green or "OFF" in red (pure colours).
void ShowSwitchState(engine::Text& label, bool on);

}  // namespace game
