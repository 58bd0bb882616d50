/*
 * Drives a run as a chain of routines: ChangeState records a state and starts its routine, which
 * may end by asking for the next state. Setup builds the stage and readies pictures and sounds,
 * GameStart fades in, and Playing follows, on stage 1 by way of Tutorial. Playing has no routine;
 * it lasts until PlayerController reports Miss or GameClear. Continue puts the character back and
 * resumes Playing, while a failed setup, a game over and a closed result dialog all leave through
 * TransitionTitleRoutine.
 */
#include "game/ingame/InGameManager.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPictures.h"
#include "game/ads/AdManager.h"
#include "game/audio/AudioManager.h"
#include "game/frame/DialogManager.h"
#include "game/frame/FadeManager.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/frame/SceneObjectExtensions.h"
#include "game/frame/SceneTransitionManager.h"
#include "game/frame/WaitForAnimation.h"
#include "game/ingame/PlayerController.h"
#include "game/ingame/PullingActionController.h"
#include "game/ingame/StageTemplate.h"
#include "game/result/ContinueDialog.h"
#include "game/result/ResultDialog.h"
#include "game/savedata/StandardSaveData.h"

namespace game {
namespace {

// Shared by the PrepareSe call in setup and the PlaySe call at the goal, so the sound made ready
// is the one played.
constexpr std::string_view ClearSound = "Zolvi_Clear_Piano";

}  // namespace

std::string InGameManager::StageTemplatePath(int stageId) {
    // Holds any int: 6 characters of prefix, at most 11 of number and the terminator.
    char name[32];
    std::snprintf(name, sizeof name, "Stage_%03d", stageId);
    return std::string("Stage/") + name;
}

void InGameManager::Initialize() {
    ChangeState(GameState::Setup);
}

void InGameManager::ChangeState(GameState state) {
    if (state == _currentGameState) {
        return;
    }
    // Stored before the routine starts, because a routine that has nothing to wait for, such as
    // ContinueRoutine without a player, calls ChangeState again from inside this call; storing
    // afterwards would overwrite the newer state. The previous state's routine is not stopped
    // here.
    _currentGameState = state;
    switch (state) {
        case GameState::Setup:
            StartRoutine(SetupRoutine());
            break;
        case GameState::Tutorial:
            StartRoutine(TutorialRoutine());
            break;
        case GameState::GameStart:
            StartRoutine(GameStartRoutine());
            break;
        case GameState::Miss:
            StartRoutine(MissRoutine());
            break;
        case GameState::GameClear:
            StartRoutine(GameClearRoutine());
            break;
        case GameState::GameOver:
            StartRoutine(GameOverRoutine());
            break;
        case GameState::Continue:
            StartRoutine(ContinueRoutine());
            break;
        case GameState::None:
        case GameState::Playing:
            break;
    }
}

bool InGameManager::LoadStage(int stageId) {
    const std::shared_ptr<const StageTemplate> stage =
        LoadStageTemplate(StageTemplatePath(stageId));
    if (!stage) {
        return false;
    }
    stage->Instantiate(_stageRoot.Get());
    return true;
}

namespace {

// Pictures decode and go to the device at their first use, and labels are rasterised at their
// first draw; in a window that would be the frame a ledge, an effect, a skin's frame or a dialog
// first shows, in the middle of a climb. Everything the scene holds, and the dialogs a run ends
// with, are made ready here, while the stage is being built, instead.
void PrepareScenePictures() {
    if (engine::Application::IsHeadless()) {
        return;  // nothing is drawn
    }
    auto& render = engine::Engine::Current().GetSystem<engine::RenderSystem>();
    engine::Engine::Current().VisitLoadedObjects(true, [&](engine::GameObject& object) {
        for (const engine::SpriteRenderer* r : object.GetComponents<engine::SpriteRenderer>()) {
            if (const auto& sprite = r->GetSprite(); sprite && sprite->GetTexture()) {
                render.Prepare(sprite->GetTexture());
            }
        }
        engine::PrepareUiPicturesOf(object, engine::UiPictureUse::Shown);
        return true;
    });
    if (DialogManager* dialogs = DialogManager::Instance()) {
        dialogs->Prepare<ContinueDialog>();
        dialogs->Prepare<ResultDialog>();
    }
}

}  // namespace

engine::Routine InGameManager::SetupRoutine() {
    if (AdManager* ads = AdManager::Instance()) {
        ads->LoadInterstitial();
    }
    if (!LoadStage(StandardSaveData::LoadStageId())) {
        // A stage that cannot be built cannot be played: back to the title rather than waiting
        // forever on a black screen. The loader has logged which file and why.
        co_await TransitionTitleRoutine();
        co_return;
    }
    // Comes after LoadStage because Initialize searches the loaded objects for a StageStartPoint,
    // which the stage may have brought.
    if (PlayerController* player = _playerController.Get()) {
        player->Initialize();  // also readies the character's sounds
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PrepareSe({&ClearSound, 1});  // the clear banner's
    }
    // Needs the stage in place, so that the objects just instantiated are visited too.
    PrepareScenePictures();
    ChangeState(GameState::GameStart);
}

engine::Routine InGameManager::GameStartRoutine() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayBgm("Zolvi_InGame_Piano", true, 0.0f, 1.0f);
    }
    if (FadeManager* fade = FadeManager::Instance()) {
        // The next state waits for the fade to finish, and PlayerController::Jump does nothing
        // until the state is Playing.
        co_await fade->PlayFadeAnimationRoutine(true, engine::Color::Black(), 1.0f);
    }
    ChangeState(StandardSaveData::LoadStageId() == 1 ? GameState::Tutorial : GameState::Playing);
}

engine::Routine InGameManager::TutorialRoutine() {
    if (engine::Animator* tutorial = _tutorialAnimator.Get()) {
        tutorial->Play("Show");
    }
    const engine::Ref<PullingActionController> pulling = _pullingActionController;
    // Waits for a drag to begin. A missing controller ends the wait as well, so the run cannot get
    // stuck in Tutorial.
    co_await engine::WaitUntil([pulling] { return !pulling || pulling->IsDraging(); });
    // Fetched again rather than kept from before the wait, during which the object may have gone.
    if (engine::Animator* tutorial = _tutorialAnimator.Get()) {
        SetActive(*tutorial, false);
    }
    ChangeState(GameState::Playing);
}

engine::Routine InGameManager::MissRoutine() {
    co_await engine::WaitForSeconds(1.0);
    // The state stays Miss while the dialog is open, so jumps are still refused.
    CreateContinueDialog();
}

void InGameManager::CreateContinueDialog() {
    if (DialogManager* dialogs = DialogManager::Instance()) {
        dialogs->Open<ContinueDialog>(nullptr);
    }
}

engine::Routine InGameManager::ContinueRoutine() {
    if (PlayerController* player = _playerController.Get()) {
        // Playing resumes only after the restart has finished, so no jump can begin while the
        // character is being put back.
        co_await player->StartRoutine(player->ReStartRoutine());
    }
    ChangeState(GameState::Playing);
}

engine::Routine InGameManager::GameOverRoutine() {
    co_await TransitionTitleRoutine();
}

engine::Routine InGameManager::GameClearRoutine() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopBgm();
        audio->PlaySe(ClearSound, false, 1.0f);
    }
    if (engine::Animator* banner = _gameClearAnimator.Get()) {
        banner->Play("Show");
    }
    co_await engine::WaitForSeconds(6.0);
    if (engine::Animator* banner = _gameClearAnimator.Get()) {
        banner->Play("Hide");
    }
    // Gives the animator a frame to take up "Hide" before WaitForAnimation looks at it.
    co_await engine::NextFrame{};
    if (engine::Animator* banner = _gameClearAnimator.Get()) {
        co_await WaitForAnimation(*banner, 0);
    }
    CreateResultDialog();
}

void InGameManager::CreateResultDialog() {
    // The action runs later, when the manager may no longer exist, so it holds a Ref instead of
    // this.
    engine::Ref<InGameManager> self = *this;
    auto closeAction = [self] {
        InGameManager* manager = self.Get();
        if (manager == nullptr) {
            return;
        }
        // Saved progress moves on only when this action runs. Stage 4 is followed by 5; after
        // stage 5 the next id, 6, exceeds MaxStageId and wraps to 1.
        const int next = StandardSaveData::LoadStageId() + 1;
        StandardSaveData::SaveStageId(next > MaxStageId ? 1 : next);
        manager->StartRoutine(manager->TransitionTitleRoutine());
    };
    if (DialogManager* dialogs = DialogManager::Instance()) {
        dialogs->Open<ResultDialog>(std::make_shared<ResultDialogArgument>(std::move(closeAction)));
    }
}

engine::Routine InGameManager::TransitionTitleRoutine() {
    co_await engine::WaitForSeconds(0.1);
    if (FadeManager* fade = FadeManager::Instance()) {
        // Awaited so that the title scene is not requested until the fade is over.
        co_await fade->PlayFadeAnimationRoutine(false, engine::Color::Black(), 1.0f);
    }
    if (SceneTransitionManager* transitions = SceneTransitionManager::Instance()) {
        transitions->Load(SceneBuildIndex::TitleScene, nullptr);
    }
}

// The popup shows this award and the total shows the sum: with PointCount 4 and point 3 they read
// "+ 3" and "7". Each label and animator is optional, and the points count without them.
void InGameManager::UpdatePointCount(int point) {
    if (engine::Text* popup = _getPointText.Get()) {
        popup->SetText("+ " + std::to_string(point));
        const PlayerController* player = _playerController.Get();
        if (const engine::Camera* camera = _mainCamera.Get(); camera != nullptr && player) {
            engine::Vector3 screen =
                camera->WorldToScreenPoint(player->GetTransform().GetPosition());
            // The label is placed by screen position alone, so the projected point's depth is
            // dropped.
            screen.z = 0.0f;
            popup->GetTransform().SetPosition(screen);
        }
    }
    if (engine::Animator* animator = _getPointAnimator.Get()) {
        // Starting at time 0 replays the popup even if the previous award is still showing.
        animator->Play("Show", 0, 0.0f);
    }
    PointCount += point;
    if (engine::Text* total = _pointText.Get()) {
        total->SetText(std::to_string(PointCount));
    }
}

}  // namespace game
