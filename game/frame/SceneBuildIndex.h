#pragma once

namespace game {

// Build indices of the game's scenes.
struct SceneBuildIndex {
    static constexpr int BootScene = 0;
    static constexpr int LoadingScene = 1;
    static constexpr int SetupScene = 2;
    static constexpr int TitleScene = 3;
    static constexpr int InGameScene = 4;
    static constexpr int ResultScene = 5;
};

}  // namespace game
