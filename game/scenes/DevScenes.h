#pragma once

#include "engine/core/Scene.h"

namespace game {

// Scenes for development only, past the game's own build indices; reached with --scene.
struct DevSceneBuildIndex {
    static constexpr int UiGalleryScene = 10;
};

// Every component of the UI kit at work, section by section.
void BuildUiGalleryScene(engine::Scene& scene);

}  // namespace game
