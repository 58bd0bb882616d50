#pragma once

#include "engine/core/Scene.h"

namespace game {

// Scenes for development only, past the game's own build indices; reached with --scene.
struct DevSceneBuildIndex {
    static constexpr int UiGalleryScene = 10;
    static constexpr int LogWindowDemoScene = 11;
    static constexpr int ColliderViewScene = 12;
};

// Every component of the UI kit at work, section by section.
void BuildUiGalleryScene(engine::Scene& scene);
// A few hundred log lines in the debug panel's log window (with --debug-panel).
void BuildLogWindowDemoScene(engine::Scene& scene);
// The title with a collider of every kind over it, for the debug views.
void BuildColliderViewScene(engine::Scene& scene);

}  // namespace game
