#pragma once

#include "game/frame/SceneBuildIndex.h"

namespace game {

// Start-up choices made on the command line, read by the start-up chain.
struct StartupOptions {
    // The scene the set-up scene hands over to (the title scene, unless --scene asks otherwise).
    static inline int firstScene = SceneBuildIndex::TitleScene;
};

}  // namespace game
