/*
 * Receives 2D collision and trigger callbacks and hands them to separately set actions; a contact
 * whose action is empty is dropped. Collisions pass through one shared filter, while triggers go
 * straight to their action.
 */
#include "game/ingame/ActionCollider2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

namespace game {

void ActionCollider2D::SetEnabled(bool isEnabled) {
    if (engine::Collider2D* collider = _collider.Get()) {
        collider->SetEnabled(isEnabled);
    }
}

// A collision that names no own collider is accepted; one that names a collider other than
// _collider is refused.
bool ActionCollider2D::IsOwn(const engine::Collision2D& collision) const {
    const engine::Collider2D* own = collision.GetOwnCollider();
    return own == nullptr || _collider == own;
}

void ActionCollider2D::Relay(const CollisionAction& action,
                             const engine::Collision2D& collision) const {
    // The action is tested first because calling an empty std::function throws.
    if (action && IsOwn(collision)) {
        action(collision);
    }
}

void ActionCollider2D::OnCollisionEnter2D(const engine::Collision2D& collision) {
    Relay(CollisionEnterAction, collision);
}

void ActionCollider2D::OnCollisionStay2D(const engine::Collision2D& collision) {
    Relay(CollisionStayAction, collision);
}

void ActionCollider2D::OnCollisionExit2D(const engine::Collision2D& collision) {
    Relay(CollisionExitAction, collision);
}

void ActionCollider2D::OnTriggerEnter2D(engine::Collider2D& other) {
    // No IsOwn test here: the callback brings only the other collider, not which of this object's
    // colliders was touched.
    if (TriggerEnterAction) {
        TriggerEnterAction(other);
    }
}

void ActionCollider2D::OnTriggerStay2D(engine::Collider2D& other) {
    if (TriggerStayAction) {
        TriggerStayAction(other);
    }
}

void ActionCollider2D::OnTriggerExit2D(engine::Collider2D& other) {
    if (TriggerExitAction) {
        TriggerExitAction(other);
    }
}

}  // namespace game
