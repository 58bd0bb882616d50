#pragma once

#include "engine/core/Transform.h"

namespace game {

// The developer panel and its log window, on a canvas above every other one, under `parent` (a
// kept object, so the panel is reachable in every scene). With `keep` false the panel removes
// itself the moment it is made, as in every normal run.
void BuildDebugPanel(engine::Transform& parent, bool keep);

// The command line's --debug-panel for this process (until the engine is torn down).
void RequestDebugPanel(bool requested);
// Whether this run keeps the panel: asked for on the command line, or by the "debug.panel"
// setting.
bool DebugPanelWanted();

}  // namespace game
