#include "engine/physics/Collision2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace engine {

Collision2D::Collision2D(Collider2D* collider, Collider2D* ownCollider,
                         std::span<const ContactPoint2D> contacts, Vector2 relativeVelocity)
    : Collision2D(collider, ownCollider, collider != nullptr ? &collider->GetGameObject() : nullptr,
                  contacts, relativeVelocity) {}

Collision2D::Collision2D(Ref<Collider2D> collider, Ref<Collider2D> ownCollider,
                         Ref<GameObject> gameObject, std::span<const ContactPoint2D> contacts,
                         Vector2 relativeVelocity)
    : _collider(collider),
      _ownCollider(ownCollider),
      _gameObject(gameObject),
      _contactCount(static_cast<int>(std::min<std::size_t>(contacts.size(), MaxContacts))),
      _relativeVelocity(relativeVelocity) {
    // Element by element: at most two, and every contact callback makes a record.
    for (int i = 0; i < _contactCount; ++i) {
        _contacts[i] = contacts[static_cast<std::size_t>(i)];
    }
}

Collider2D* Collision2D::GetCollider() const {
    return _collider.Get();
}
Collider2D* Collision2D::GetOwnCollider() const {
    return _ownCollider.Get();
}
GameObject* Collision2D::GetGameObject() const {
    return _gameObject.Get();
}

Rigidbody2D* Collision2D::GetRigidbody() const {
    const Collider2D* c = _collider.Get();
    return c != nullptr ? c->GetAttachedRigidbody() : nullptr;
}

const std::string& Collision2D::GetTag() const {
    static const std::string kNone;
    const GameObject* o = _gameObject.Get();
    return o != nullptr ? o->GetTag() : kNone;
}

}  // namespace engine
