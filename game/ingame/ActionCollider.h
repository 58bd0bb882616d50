#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider3D;
}

namespace game {

// The 3D twin of ActionCollider2D: forwards the trigger contacts of one 3D collider to actions set
// by code. The climbing play uses only the 2D relay.
class ActionCollider : public engine::Component {
public:
    using Action = std::function<void(engine::Collider3D&)>;

    void Awake() override;
    void OnDestroy() override;

    void SetEnabled(bool isEnabled);
    void SetEnterAction(Action action) { _colliderEnterAction = std::move(action); }
    void SetStayAction(Action action) { _colliderStayAction = std::move(action); }
    void SetExitAction(Action action) { _colliderExitAction = std::move(action); }
    void ResetEnterAction() { _colliderEnterAction = nullptr; }
    void ResetStayAction() { _colliderStayAction = nullptr; }
    void ResetExitAction() { _colliderExitAction = nullptr; }

    // Scene content.
    engine::Ref<engine::Collider3D> _collider;

private:
    Action _colliderEnterAction;
    Action _colliderStayAction;
    Action _colliderExitAction;
    engine::Ref<engine::Collider3D> _listening;
    std::uint64_t _listeners[3] = {0, 0, 0};
};

}  // namespace game
