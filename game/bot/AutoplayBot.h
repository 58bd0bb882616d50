#pragma once

#include <cstddef>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "game/bot/RouteBook.h"
#include "game/ingame/GameState.h"

namespace game {

class AdChoiceDialog;
class InGameManager;
class PlayerController;
class TitleManager;

// Plays the game through the real input path: it drags on the touch surface in screen pixels
// (press, move, release) along the stage's route book, and presses the buttons of the dialogs and
// the title where a player would. With Miss it first jumps off once on purpose and takes the
// continue; with Decline it jumps off the same way and declines the continue (the run ends in a
// game over); with Shop it buys the cheapest skin it can afford on the title whenever there is
// one.
class AutoplayBot : public engine::Component {
public:
    enum class Mode { Play, Miss, Shop, Decline };

    void Update() override;

    Mode _mode = Mode::Play;
    // Quit once a run has ended and the title is back.
    bool _quitOnTitle = true;
    // Instead, start run after run from the title, and quit when the stages have come round to
    // the first again.
    bool _loop = false;

    int Jumps() const { return _jumps; }
    int Misses() const { return _misses; }
    int Clears() const { return _clears; }
    // The points of the cleared runs, those of the runs that ended in a game over, the points
    // spent on skins, and the skin worn last.
    int RunPoints() const { return _runPoints; }
    int LostPoints() const { return _lostPoints; }
    int SpentPoints() const { return _spentPoints; }
    int LastSkin() const { return _lastSkin; }
    int Purchases() const { return _purchases; }

private:
    struct Drag {
        engine::Vector2 start;
        engine::Vector2 pull;
        int step = 0;
    };

    void Observe(GameState state);
    bool PressDialogButtons();
    // Closes a full-screen ad once it offers its close button (a rewarded one is watched to the
    // end); true while an ad is on screen.
    bool CloseAd();
    void TryJump();
    void StartDrag(const AimedShot& shot);
    void ContinueDrag();
    void Click(const char* buttonName, engine::Component& dialog);
    void PlayTitle();
    bool PressDialog(const char* buttonName, engine::Component* dialog);
    void ClickAt(engine::Vector2 at);
    void LoadRouteBook();

    engine::Ref<InGameManager> _run;
    engine::Ref<engine::GameObject> _adPanel;
    engine::Ref<engine::GameObject> _adCloseButton;
    int _adSearchFrames = 0;
    engine::Ref<PlayerController> _player;
    // The run's open continue or result dialog, looked up when the open dialogs change.
    engine::Ref<AdChoiceDialog> _runDialog;
    bool _runDialogIsContinue = false;
    std::size_t _runDialogCount = 0;
    engine::Ref<TitleManager> _title;
    std::optional<int> _titleStageId;  // the saved stage, while on the title
    std::optional<RouteBook> _book;
    int _bookStage = 0;
    std::optional<Drag> _drag;
    std::optional<engine::Vector2> _clickAt;  // a press made last frame, released this frame
    GameState _lastState = GameState::None;
    bool _runEnded = false;
    bool _missedOnPurpose = false;
    int _stillFrames = 0;
    int _dialogFrames = 0;
    int _lastStand = -3;
    int _attempt = 0;
    int _jumps = 0;
    int _misses = 0;
    int _clears = 0;
    int _runPoints = 0;
    int _lostPoints = 0;
    int _spentPoints = 0;
    int _lastSkin = 0;
    int _purchases = 0;
    int _pendingPrice = 0;
    int _titleFrames = 0;
    bool _startPressed = false;
};

}  // namespace game
