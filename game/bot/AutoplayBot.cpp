#include "game/bot/AutoplayBot.h"

#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/DialogManager.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/frame/SceneObjectExtensions.h"
#include "game/ingame/InGameManager.h"
#include "game/ingame/PlayerController.h"
#include "game/ingame/PullingActionController.h"
#include "game/ingame/ResolutionUtility.h"
#include "game/masterdata/CharacterSkinMasterData.h"
#include "game/result/ContinueDialog.h"
#include "game/result/ResultDialog.h"
#include "game/savedata/StandardSaveData.h"
#include "game/title/CharacterSelectController.h"
#include "game/title/CharacterSkinNodeController.h"
#include "game/title/NoPointDialog.h"
#include "game/title/PurchaseDialog.h"
#include "game/title/SkinSelectViewController.h"
#include "game/title/StartViewController.h"
#include "game/title/TitleManager.h"

namespace game {

namespace {

constexpr int StillFramesBeforeJump = 12;
constexpr int DialogFramesBeforePress = 40;
// The title fades in over a second; then a press every so often, as a player looks around.
constexpr int TitleFramesBeforePress = 75;
constexpr int TitleFramesBetweenPresses = 20;
// The first move passes the surface's drag threshold (5 pixels): the drag begins there.
constexpr float ThresholdStep = 6.0f;
// Frames between two searches for the ad network's screen while it has not been made.
constexpr int AdSearchInterval = 30;

bool IsStanding(const PlayerController& player) {
    if (player.IsJumping() || player.IsGrabbing() || player.IsSuccess()) {
        return false;
    }
    const engine::Rigidbody2D* body = player._rigidbody.Get();
    return body == nullptr || body->GetVelocity().SqrMagnitude() < 1e-4f;
}

// The drag length, in reference pixels, that gives a jump of this strength.
float DragDistanceFor(float speed) {
    if (speed >= PullingActionController::MaxSpeed) {
        return PullingActionController::MaxDistance + 10.0f;
    }
    const float ratio = (speed - PullingActionController::MinSpeed) /
                        (PullingActionController::MaxSpeed - PullingActionController::MinSpeed);
    return PullingActionController::MinDistance +
           ratio * (PullingActionController::MaxDistance - PullingActionController::MinDistance);
}

}  // namespace

void AutoplayBot::LoadRouteBook() {
    _bookStage = StandardSaveData::LoadStageId();
    const std::string path = InGameManager::StageTemplatePath(_bookStage) + ".route";
    _book.reset();
    const auto text = engine::Resources::Load<engine::TextAsset>(path);
    if (!text) {
        engine::Log::Error(path +
                           ": the autoplay route is missing (run check-stages --write-routes)");
        return;
    }
    std::string error;
    _book = ParseRouteBook(text->text, error);
    if (!_book) {
        engine::Log::Error(path + ": " + error);
    }
}

void AutoplayBot::Observe(GameState state) {
    if (state == _lastState) {
        return;
    }
    if (state == GameState::Miss) {
        ++_misses;
    } else if (state == GameState::GameClear) {
        ++_clears;
        _runEnded = true;
        if (const InGameManager* run = _run.Get()) {
            _runPoints += run->PointCount;
        }
    } else if (state == GameState::GameOver) {
        _runEnded = true;
        if (const InGameManager* run = _run.Get()) {
            _lostPoints += run->PointCount;
        }
    }
    _lastState = state;
}

void AutoplayBot::Update() {
    if (_clickAt) {
        engine::Input::QueuePointerEvent(engine::PointerEventType::Up, *_clickAt);
        _clickAt.reset();
        return;
    }
    if (_drag) {
        ContinueDrag();
        return;
    }
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    const bool onTitle =
        active != nullptr && active->GetBuildIndex() == SceneBuildIndex::TitleScene;
    // Only a run changes the saved stage: it is read once per visit to the title, not from the
    // store in every frame there.
    if (!onTitle) {
        _titleStageId.reset();
    } else if (!_titleStageId) {
        _titleStageId = StandardSaveData::LoadStageId();
    }
    if (onTitle && _runEnded && _quitOnTitle && (!_loop || *_titleStageId == 1)) {
        engine::Application::Quit();
        return;
    }
    if (onTitle && _loop) {
        PlayTitle();
        return;
    }
    if (active == nullptr || active->GetBuildIndex() != SceneBuildIndex::InGameScene) {
        return;
    }
    InGameManager* manager = _run.Get();
    if (manager == nullptr) {
        // A new run (a new load of the in-game scene).
        manager = engine::FindObjectOfType<InGameManager>();
        if (manager == nullptr) {
            return;
        }
        _run = manager;
        _player = engine::FindObjectOfType<PlayerController>();
        _lastState = GameState::None;
        _runEnded = false;
        _lastStand = -3;
        _attempt = 0;
        _titleFrames = 0;
        _startPressed = false;
        LoadRouteBook();
    }
    if (const PlayerController* player = _player.Get()) {
        _lastSkin = player->SkinId();
    }
    Observe(manager->CurrentGameState());
    if (CloseAd() || PressDialogButtons()) {
        return;
    }
    const GameState state = manager->CurrentGameState();
    if (state == GameState::Playing || state == GameState::Tutorial) {
        TryJump();
    } else {
        _stillFrames = 0;
    }
}

bool AutoplayBot::CloseAd() {
    // The ad network's screen lives on a kept root once made; until it is found the search
    // runs every so often rather than walking every object each frame.
    if (!_adPanel && _adSearchFrames++ % AdSearchInterval == 0) {
        engine::Engine::Current().VisitLoadedObjects(true, [this](engine::GameObject& object) {
            if (object.GetName() == "AdPanel") {
                _adPanel = object;
            } else if (object.GetName() == "AdCloseButton") {
                _adCloseButton = object;
            }
            return !_adPanel || !_adCloseButton;
        });
    }
    const engine::GameObject* panel = _adPanel.Get();
    if (panel == nullptr || !panel->IsActiveInHierarchy()) {
        return false;
    }
    if (const engine::GameObject* close = _adCloseButton.Get();
        close != nullptr && close->IsActiveInHierarchy() && !_clickAt) {
        if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&close->GetTransform())) {
            ClickAt(rect->GetWorldRect().Center());
        }
    }
    return true;
}

void AutoplayBot::PlayTitle() {
    // The title's manager is looked up once per title scene and dialogs only while one is open:
    // a search walks every object of the scene, which the title's frames should not pay for.
    TitleManager* title = _title.Get();
    if (title == nullptr) {
        title = engine::FindObjectOfType<TitleManager>();
        _title = title;
    }
    if (title == nullptr || ++_titleFrames < TitleFramesBeforePress) {
        return;
    }
    const DialogManager* dialogs = DialogManager::Instance();
    if (dialogs != nullptr && dialogs->OpenDialogCount() > 0) {
        if (PressDialog("YesButton", engine::FindObjectOfType<PurchaseDialog>())) {
            if (_dialogFrames == 0) {
                _spentPoints += _pendingPrice;
                ++_purchases;
            }
            return;
        }
        if (PressDialog("OkButton", engine::FindObjectOfType<NoPointDialog>())) {
            return;
        }
    }
    if (_titleFrames % TitleFramesBetweenPresses != 0) {
        return;
    }
    StartViewController* startView = title->_startViewController.Get();
    SkinSelectViewController* skinView = title->_skinSelectViewController.Get();
    if (startView == nullptr || skinView == nullptr) {
        return;
    }
    const bool shopOpen = skinView->GetGameObject().IsActiveInHierarchy();
    // The list is in price order: the first skin not owned that the points reach is the cheapest.
    const CharacterSkinNodeController* target = nullptr;
    if (const CharacterSelectController* list = skinView->_characterSelectController.Get();
        list != nullptr && _mode == Mode::Shop) {
        const int points = StandardSaveData::LoadPoint();
        for (const auto& ref : list->Nodes()) {
            const CharacterSkinNodeController* node = ref.Get();
            if (node != nullptr && !node->IsReleased() &&
                node->CharacterSkinMasterData()->Price() <= points) {
                target = node;
                break;
            }
        }
    }
    if (target != nullptr && !shopOpen) {
        Click("SkinButton", *startView);
    } else if (target != nullptr) {
        if (const engine::RectTransform* rect = GetRectTransform(*target)) {
            _pendingPrice = target->CharacterSkinMasterData()->Price();
            ClickAt(rect->GetWorldRect().Center());
        }
    } else if (shopOpen) {
        Click("CloseButton", *skinView);
    } else if (!_startPressed) {
        _startPressed = true;
        Click("StartButton", *startView);
    }
}

bool AutoplayBot::PressDialog(const char* buttonName, engine::Component* dialog) {
    if (dialog == nullptr) {
        return false;
    }
    if (++_dialogFrames >= DialogFramesBeforePress) {
        Click(buttonName, *dialog);
        _dialogFrames = 0;
    }
    return true;
}

bool AutoplayBot::PressDialogButtons() {
    const DialogManager* dialogs = DialogManager::Instance();
    if (dialogs == nullptr || dialogs->OpenDialogCount() == 0) {
        _dialogFrames = 0;
        return false;
    }
    // A search walks every object of the stage: it runs when the open dialogs change, not in
    // every frame a dialog stays up.
    if (!_runDialog || dialogs->OpenDialogCount() != _runDialogCount) {
        ContinueDialog* continueDialog = engine::FindObjectOfType<ContinueDialog>();
        _runDialogIsContinue = continueDialog != nullptr;
        _runDialog = continueDialog != nullptr
                         ? static_cast<AdChoiceDialog*>(continueDialog)
                         : static_cast<AdChoiceDialog*>(engine::FindObjectOfType<ResultDialog>());
        _runDialogCount = dialogs->OpenDialogCount();
    }
    AdChoiceDialog* dialog = _runDialog.Get();
    if (dialog == nullptr) {
        _dialogFrames = 0;
        return false;
    }
    // Wait as a player reads the dialog; a busy dialog (an ad on its way) is left alone.
    if (++_dialogFrames < DialogFramesBeforePress || dialog->IsBusy()) {
        return true;
    }
    // A continue is taken (unless the bot declines it); the result's ad is declined (the points
    // are banked once).
    const bool takeContinue = _runDialogIsContinue && _mode != Mode::Decline;
    Click(takeContinue ? "YesButton" : "NoButton", *dialog);
    _dialogFrames = 0;
    return true;
}

void AutoplayBot::Click(const char* buttonName, engine::Component& dialog) {
    engine::RectTransform* button = nullptr;
    dialog.GetGameObject().VisitTree(false, [&](engine::GameObject& object) {
        if (object.GetName() == buttonName) {
            button = dynamic_cast<engine::RectTransform*>(&object.GetTransform());
        }
        return button == nullptr;
    });
    if (button == nullptr) {
        return;
    }
    ClickAt(button->GetWorldRect().Center());
}

void AutoplayBot::ClickAt(engine::Vector2 at) {
    engine::Input::QueuePointerEvent(engine::PointerEventType::Down, at);
    _clickAt = at;
}

void AutoplayBot::TryJump() {
    const PlayerController* player = _player.Get();
    if (player == nullptr || !_book || !IsStanding(*player)) {
        _stillFrames = 0;
        return;
    }
    if (++_stillFrames < StillFramesBeforeJump) {
        return;
    }
    _stillFrames = 0;
    const engine::Vector3 p = player->GetTransform().GetPosition();
    const RouteBook::Stand* stand = _book->Nearest({p.x, p.y});
    if (stand == nullptr) {
        return;
    }
    if ((_mode == Mode::Miss || _mode == Mode::Decline) && !_missedOnPurpose &&
        stand->point == _book->missPoint) {
        _missedOnPurpose = true;
        StartDrag(_book->missShot);
        return;
    }
    // Standing on the same place again means the last attempt went astray: try the next shot.
    _attempt = stand->point == _lastStand ? _attempt + 1 : 0;
    _lastStand = stand->point;
    StartDrag(stand->shots[static_cast<std::size_t>(_attempt) % stand->shots.size()]);
}

void AutoplayBot::StartDrag(const AimedShot& shot) {
    // Pull the other way from the jump, far enough (in reference pixels) for its strength.
    const engine::Vector2 jump = shot.Force() / shot.speed;
    const engine::Vector2 c = ResolutionUtility::AspectCorrectionValue();
    const float perPixel = std::sqrt(jump.x * c.x * jump.x * c.x + jump.y * c.y * jump.y * c.y);
    const float length = DragDistanceFor(shot.speed) / perPixel;
    const engine::Vector2 start{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
    _drag = Drag{start, -jump * length, 0};
    engine::Input::QueuePointerEvent(engine::PointerEventType::Down, start);
    ++_jumps;
}

void AutoplayBot::ContinueDrag() {
    Drag& drag = *_drag;
    const engine::Vector2 direction = drag.pull / drag.pull.Magnitude();
    const engine::Vector2 begin = drag.start + direction * ThresholdStep;
    switch (++drag.step) {
        case 1:
            engine::Input::QueuePointerEvent(engine::PointerEventType::Move, begin);
            break;
        case 2:
            engine::Input::QueuePointerEvent(engine::PointerEventType::Move,
                                             begin + drag.pull * 0.5f);
            break;
        case 3:
            engine::Input::QueuePointerEvent(engine::PointerEventType::Move, begin + drag.pull);
            break;
        default:
            engine::Input::QueuePointerEvent(engine::PointerEventType::Up, begin + drag.pull);
            _drag.reset();
            break;
    }
}

}  // namespace game
