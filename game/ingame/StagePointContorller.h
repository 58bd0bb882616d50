#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "game/ingame/StagePointType.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

// A place on the wall the character can reach: where it hangs, climbs and stands, which side of
// the wall it is on, whether it is the goal, and whether it has paid out its points in this run.
class StagePointContorller : public engine::Component {
public:
    // Hides the authoring previews.
    void Awake() override;

    // True when the grab preview is not flipped: the point sits on the left wall.
    bool IsLeft() const;

    engine::Vector3 GrabPointPosition() const;
    engine::Vector3 ClimbPointPosition() const;
    engine::Vector3 ClimbedPointPosition() const;
    game::StagePointType StagePointType() const { return _stagePointType; }

    bool IsGetPoint = false;

    // Scene content.
    game::StagePointType _stagePointType = StagePointType::Normal;
    engine::Ref<engine::Transform> _grabTransform;
    engine::Ref<engine::Transform> _climbTransform;
    engine::Ref<engine::Transform> _climbedTransform;
    engine::Ref<engine::SpriteRenderer> _grabPreviewSprite;
    std::vector<engine::Ref<engine::GameObject>> _previewObjectList;
};

}  // namespace game
