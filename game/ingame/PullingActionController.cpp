/*
 * Turns a touch drag into one jump impulse for the character. BeginDragEvent checks that the game
 * state and the character allow a pull, then stores the touch position. DragEvent measures from
 * that position, turns the arrow and stores the speed. EndDragEvent takes its direction from the
 * release position but its strength from the stored speed, so the calls must come in that order.
 */
#include "game/ingame/PullingActionController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/SceneObjectExtensions.h"
#include "game/ingame/InGameManager.h"
#include "game/ingame/PlayerController.h"
#include "game/ingame/ResolutionUtility.h"

namespace game {

namespace {

constexpr float DegreesPerRadian = 57.29578f;

bool DragMayBegin() {
    InGameManager* manager = InGameManager::Instance();
    if (manager == nullptr) {
        return false;
    }
    const GameState state = manager->CurrentGameState();
    return state == GameState::Playing || state == GameState::Tutorial;
}

}  // namespace

// Gives 0 at 50, 0.5 at 155 and 1 from 260 up. There is no lower bound, so a distance under
// MinDistance gives a negative ratio; DragEvent uses the two helpers built on this for distances
// above that limit.
float PullingActionController::GetDistanceRatio(float distance) {
    return std::min((distance - MinDistance) / (MaxDistance - MinDistance), 1.0f);
}

float PullingActionController::GetSpeed(float distance) {
    return GetDistanceRatio(distance) * (MaxSpeed - MinSpeed) + MinSpeed;
}

float PullingActionController::GetArrowSize(float distance) {
    return GetDistanceRatio(distance) * (MaxArrowSize - MinArrowSize) + MinArrowSize;
}

void PullingActionController::SetArrowActive(bool active) {
    if (engine::RectTransform* arrow = _arrowRect.Get()) {
        SetActive(*arrow, active);
    }
}

void PullingActionController::BeginDragEvent(const engine::PointerEventData& baseEventData) {
    if (!DragMayBegin()) {
        return;
    }
    PlayerController* player = _playerController.Get();
    if (player == nullptr || player->IsJumping()) {
        return;
    }
    _isDraging = true;
    if (engine::RectTransform* arrow = _arrowRect.Get(); arrow != nullptr && _mainCamera) {
        engine::Vector3 screen =
            _mainCamera->WorldToScreenPoint(player->GetTransform().GetPosition());
        screen.z = 0.0f;
        arrow->SetPosition(screen);
    }
    _startPosition = baseEventData.position;
}

void PullingActionController::DragEvent(const engine::PointerEventData& baseEventData) {
    if (!_isDraging) {
        return;
    }
    const engine::Vector2 p = baseEventData.position;
    // The x difference goes first, so 0 degrees is a pull straight towards smaller y and 90
    // degrees one straight towards larger x.
    const float angle =
        std::atan2(p.x - _startPosition.x, _startPosition.y - p.y) * DegreesPerRadian;
    if (engine::RectTransform* arrow = _arrowRect.Get()) {
        arrow->SetEulerAngles({0.0f, 0.0f, angle});
    }

    const float d = ResolutionUtility::GetCorrectedDistance(_startPosition, p);
    float length = MinArrowSize;
    if (d >= MaxDistance) {
        _speed = MaxSpeed;
        length = MaxArrowSize;
    } else if (d > MinDistance) {
        _speed = GetSpeed(d);
        length = GetArrowSize(d);
    } else if (d < CancelDistance) {
        SetArrowActive(false);
        _speed = 0.0f;
    }
    // From 30 up to and including 50 none of the branches above ran: the speed keeps its earlier
    // value and the arrow gets its shortest length.
    if (engine::Image* image = _arrowImage.Get()) {
        if (auto* rect = GetRectTransform(*image)) {
            rect->SetHeight(length);
        }
    }
    SetArrowActive(_speed != 0.0f);
}

void PullingActionController::EndDragEvent(const engine::PointerEventData& baseEventData) {
    if (!_isDraging) {
        return;
    }
    _isDraging = false;
    SetArrowActive(false);
    // Raw screen pixels are used here, as the pull gives just the direction; the minus sign below
    // sends the jump against it. A release on the start point gives a zero direction instead of a
    // division by zero.
    const engine::Vector2 pull = baseEventData.position - _startPosition;
    const engine::Vector2 direction =
        pull.Magnitude() > 1e-5f ? pull / pull.Magnitude() : engine::Vector2{};
    const engine::Vector2 force = -direction * _speed;
    if (!engine::Approximately(force, engine::Vector2{})) {
        if (PlayerController* player = _playerController.Get()) {
            player->Jump(force);
        }
    }
}

void PullingActionController::CancelDrag() {
    _isDraging = false;
    SetArrowActive(false);
}

}  // namespace game
