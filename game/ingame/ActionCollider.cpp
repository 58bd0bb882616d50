/*
 * Subscribes to one collider's three trigger events in Awake, passes the contacts to the matching
 * actions, and unsubscribes in OnDestroy.
 */
#include "game/ingame/ActionCollider.h"

#include "engine/physics3d/Collider3D.h"

namespace game {

void ActionCollider::Awake() {
    engine::Collider3D* collider = _collider.Get();
    if (collider == nullptr) {
        return;
    }
    // Kept apart from the public _collider, which may be reassigned: OnDestroy must remove the
    // listeners from the collider they were added to.
    _listening = collider;
    engine::Ref<ActionCollider> self = *this;
    // The member pointer selects a field that is read at each contact, so an action set, replaced
    // or reset after Awake takes effect without subscribing again.
    auto relay = [self](Action ActionCollider::*action) {
        return [self, action](engine::Collider3D& other) {
            if (ActionCollider* relay = self.Get(); relay != nullptr && relay->*action) {
                (relay->*action)(other);
            }
        };
    };
    _listeners[0] =
        collider->OnTriggerEnterEvent().AddListener(relay(&ActionCollider::_colliderEnterAction));
    _listeners[1] =
        collider->OnTriggerStayEvent().AddListener(relay(&ActionCollider::_colliderStayAction));
    _listeners[2] =
        collider->OnTriggerExitEvent().AddListener(relay(&ActionCollider::_colliderExitAction));
}

void ActionCollider::OnDestroy() {
    if (engine::Collider3D* collider = _listening.Get()) {
        // The slots must match those filled in Awake: 0 enter, 1 stay, 2 exit.
        collider->OnTriggerEnterEvent().RemoveListener(_listeners[0]);
        collider->OnTriggerStayEvent().RemoveListener(_listeners[1]);
        collider->OnTriggerExitEvent().RemoveListener(_listeners[2]);
    }
}

void ActionCollider::SetEnabled(bool isEnabled) {
    if (engine::Collider3D* collider = _collider.Get()) {
        collider->SetEnabled(isEnabled);
    }
}

}  // namespace game
