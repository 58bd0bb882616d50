/*
 * Builds and copies the record given to contact callbacks. Its points and velocity are either
 * passed to the constructor or read from the tracker at first use, and copying forces that read so
 * the copy no longer needs the tracker. The colliders and the object are kept as handles and
 * looked up at each call, so the getters allow for nullptr.
 */
#include "engine/physics/Collision2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/internal/ContactTracker.h"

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
        // The count is already capped: of three contacts given, the first two are kept.
        _contacts[i] = contacts[static_cast<std::size_t>(i)];
    }
}

Collision2D::Collision2D(const Collision2D& other)
    : _collider(other._collider), _ownCollider(other._ownCollider), _gameObject(other._gameObject) {
    *this = other;
}

Collision2D& Collision2D::operator=(const Collision2D& other) {
    // Has to come before the copying, since an unfetched source still has a count of 0 and no
    // velocity. It can fill a const source because those fields are mutable.
    other.Fetch();
    _collider = other._collider;
    _ownCollider = other._ownCollider;
    _gameObject = other._gameObject;
    _points = nullptr;
    _contactCount = other._contactCount;
    for (int i = 0; i < MaxContacts; ++i) {
        _contacts[i] = other._contacts[i];
    }
    _relativeVelocity = other._relativeVelocity;
    return *this;
}

void Collision2D::FetchFromTracker() const {
    // Clearing the pointer afterwards marks the record as fetched, so later reads use the stored
    // values and leave the tracker alone.
    _points->ReadPoints(_pointsIndex, _sideA, _contacts, _contactCount, _relativeVelocity);
    _points = nullptr;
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
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string kNone;
    const GameObject* o = _gameObject.Get();
    return o != nullptr ? o->GetTag() : kNone;
}

}  // namespace engine
