#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
struct PointerEventData;
}  // namespace engine

namespace game {

class PlayerController;

// The slingshot gesture: a drag on the touch surface aims (the arrow at the character shows the
// direction and strength), the release jumps the other way.
class PullingActionController : public engine::Component {
public:
    static constexpr float MaxDistance = 260.0f;
    static constexpr float MinDistance = 50.0f;
    static constexpr float CancelDistance = 30.0f;
    static constexpr float MaxSpeed = 10.0f;
    static constexpr float MinSpeed = 5.0f;
    static constexpr float MaxArrowSize = 330.0f;
    static constexpr float MinArrowSize = 130.0f;

    void BeginDragEvent(const engine::PointerEventData& baseEventData);
    void DragEvent(const engine::PointerEventData& baseEventData);
    void EndDragEvent(const engine::PointerEventData& baseEventData);

    bool IsDraging() const { return _isDraging; }
    // The strength the drag would give now (0: no jump).
    float Speed() const { return _speed; }

    // A touch surface switched off in the middle of a drag never sends its end: the pull is
    // dropped (no arrow left on screen, no jump on a later release).
    void CancelDrag();
    void OnDisable() override { CancelDrag(); }

    // Scene content.
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<PlayerController> _playerController;
    engine::Ref<engine::RectTransform> _arrowRect;
    engine::Ref<engine::Image> _arrowImage;

private:
    static float GetDistanceRatio(float distance);
    static float GetSpeed(float distance);
    static float GetArrowSize(float distance);
    void SetArrowActive(bool active);

    bool _isDraging = false;
    engine::Vector2 _startPosition;
    float _speed = 0.0f;
};

}  // namespace game
