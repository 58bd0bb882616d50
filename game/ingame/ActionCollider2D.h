#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider2D;
class Collision2D;
}  // namespace engine

namespace game {

// Forwards the contacts of one collider to actions set by code. The engine also tells a body's
// object about the contacts of its children's colliders, so the relay passes on only what
// concerns its own collider: each relay sits with its collider on an object of its own.
class ActionCollider2D : public engine::Component {
public:
    using CollisionAction = std::function<void(const engine::Collision2D&)>;
    using TriggerAction = std::function<void(engine::Collider2D&)>;

    // Switches the relayed collider (a disabled collider makes no contacts).
    void SetEnabled(bool isEnabled);

    CollisionAction CollisionEnterAction;
    CollisionAction CollisionStayAction;
    CollisionAction CollisionExitAction;
    TriggerAction TriggerEnterAction;
    TriggerAction TriggerStayAction;
    TriggerAction TriggerExitAction;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    // Scene content.
    engine::Ref<engine::Collider2D> _collider;

private:
    bool IsOwn(const engine::Collision2D& collision) const;
    void Relay(const CollisionAction& action, const engine::Collision2D& collision) const;
};

}  // namespace game
