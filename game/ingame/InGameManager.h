#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/frame/SingletonComponent.h"
#include "game/ingame/GameState.h"

namespace engine {
class Animator;
class Camera;
class Text;
class Transform;
}  // namespace engine

namespace game {

class PlayerController;
class PullingActionController;

// Runs one play of one stage: its state machine, the stage it loads, the tutorial on stage 1, the
// points of the run, and the way every run ends (continue or game over after a miss; the clear
// banner, the result dialog and the next stage after the goal).
class InGameManager : public SingletonComponent<InGameManager> {
public:
    static constexpr int MaxStageId = 5;

    // Starts the run (the scene's entry calls ChangeState(Setup) itself).
    void Initialize();
    // The only way the state changes: a change to the current state is ignored; otherwise the
    // new state's routine starts at once.
    void ChangeState(GameState state);
    // Adds points to the run and shows them in the popup at the character.
    void UpdatePointCount(int point);

    GameState CurrentGameState() const { return _currentGameState; }
    int PointCount = 0;

    // The stage the saved stage id names ("Stage/Stage_001" ... "Stage/Stage_005").
    static std::string StageTemplatePath(int stageId);

    // Scene content.
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::Transform> _stageRoot;
    engine::Ref<PlayerController> _playerController;
    engine::Ref<engine::Text> _pointText;
    engine::Ref<engine::Animator> _getPointAnimator;
    engine::Ref<engine::Text> _getPointText;
    engine::Ref<engine::Animator> _tutorialAnimator;
    engine::Ref<PullingActionController> _pullingActionController;
    engine::Ref<engine::Animator> _gameClearAnimator;

private:
    engine::Routine SetupRoutine();
    engine::Routine TutorialRoutine();
    engine::Routine GameStartRoutine();
    engine::Routine MissRoutine();
    engine::Routine GameClearRoutine();
    engine::Routine GameOverRoutine();
    engine::Routine ContinueRoutine();
    engine::Routine TransitionTitleRoutine();
    void CreateContinueDialog();
    void CreateResultDialog();
    // Instantiates the saved stage under the stage root; false (logged, naming the file) when
    // it cannot be loaded.
    bool LoadStage(int stageId);

    GameState _currentGameState = GameState::None;
};

}  // namespace game
