#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// One point of contact between two colliders, in world space. The normal points from the other
// collider towards the one receiving the record.
struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
    float separation = 0.0f;  // negative while the shapes overlap
};

// What a collision callback receives: the other collider of the contact, its object and tag,
// the contact points and the relative velocity at the moment the contact began (for stay and exit
// records: at that step). Exit records from a disabled or destroyed collider carry no points.
class Collision2D {
public:
    static constexpr int MaxContacts = 2;

    // `collider` is the other collider, `ownCollider` the receiver's own one.
    Collision2D(Collider2D* collider, Collider2D* ownCollider,
                std::span<const ContactPoint2D> contacts = {}, Vector2 relativeVelocity = {});
    // The same from handles, `gameObject` being the other collider's object.
    Collision2D(Ref<Collider2D> collider, Ref<Collider2D> ownCollider, Ref<GameObject> gameObject,
                std::span<const ContactPoint2D> contacts, Vector2 relativeVelocity);

    // The other collider (nullptr once it is gone), its object and its attached body.
    Collider2D* GetCollider() const;
    Collider2D* GetOwnCollider() const;
    GameObject* GetGameObject() const;
    Rigidbody2D* GetRigidbody() const;
    // The other object's tag ("" once it is gone).
    const std::string& GetTag() const;
    bool CompareTag(std::string_view tag) const { return GetTag() == tag; }

    int GetContactCount() const { return _contactCount; }
    const ContactPoint2D& GetContact(int index) const { return _contacts[index]; }
    // The receiver's velocity minus the other's.
    Vector2 GetRelativeVelocity() const { return _relativeVelocity; }

private:
    Ref<Collider2D> _collider;
    Ref<Collider2D> _ownCollider;
    Ref<GameObject> _gameObject;
    ContactPoint2D _contacts[MaxContacts];
    int _contactCount = 0;
    Vector2 _relativeVelocity;
};

}  // namespace engine
