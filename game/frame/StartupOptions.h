#pragma once

#include "game/frame/SceneBuildIndex.h"
#include "game/frame/SingletonComponent.h"

namespace game {

// Whether a bot plays (--autoplay), whether it first misses once on purpose (--autoplay=miss),
// whether it also buys skins on the title (--autoplay=shop), and whether it declines the continue
// after its miss (--autoplay=decline).
enum class AutoplayMode { Off, Play, Miss, Shop, Decline };

// What the command line chose for the start: the scene after the set-up scene, and the bot.
struct StartupChoice {
    int firstScene = SceneBuildIndex::TitleScene;
    AutoplayMode autoplay = AutoplayMode::Off;
};

// Start-up choices made on the command line, read by the start-up chain. A service on the boot
// scene's kept root, so the choices live exactly as long as the engine that runs the game.
class StartupOptions : public SingletonComponent<StartupOptions> {
public:
    // The scene the set-up scene hands over to (the title scene, unless --scene asks otherwise).
    int GetFirstScene() const { return _firstScene; }
    void SetFirstScene(int buildIndex) { _firstScene = buildIndex; }

private:
    int _firstScene = SceneBuildIndex::TitleScene;
};

}  // namespace game
