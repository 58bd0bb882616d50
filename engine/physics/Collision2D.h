#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {

class Collider2D;
class ContactTracker;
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
    // The record of a step's contact as its hearers get it (engine internal): most of them never
    // look at the points, so `points` works them out when they are first read. `sideA` says
    // which side of the tracker's event the receiver is.
    Collision2D(Ref<Collider2D> collider, Ref<Collider2D> ownCollider, Ref<GameObject> gameObject,
                ContactTracker& points, std::uint32_t index, bool sideA)
        : _collider(collider),
          _ownCollider(ownCollider),
          _gameObject(gameObject),
          _points(&points),
          _pointsIndex(index),
          _sideA(sideA) {}
    // A copy holds the points and the velocity themselves: it may be kept past the callback.
    Collision2D(const Collision2D& other);
    Collision2D& operator=(const Collision2D& other);

    // The other collider (nullptr once it is gone), its object and its attached body.
    Collider2D* GetCollider() const;
    Collider2D* GetOwnCollider() const;
    GameObject* GetGameObject() const;
    Rigidbody2D* GetRigidbody() const;
    // The other object's tag ("" once it is gone).
    const std::string& GetTag() const;
    bool CompareTag(std::string_view tag) const { return GetTag() == tag; }

    int GetContactCount() const {
        Fetch();
        return _contactCount;
    }
    const ContactPoint2D& GetContact(int index) const {
        Fetch();
        return _contacts[index];
    }
    // The receiver's velocity minus the other's.
    Vector2 GetRelativeVelocity() const {
        Fetch();
        return _relativeVelocity;
    }

private:
    // Brings in the points and velocity from the tracker on the first read.
    void Fetch() const {
        if (_points != nullptr) {
            FetchFromTracker();
        }
    }
    void FetchFromTracker() const;

    Ref<Collider2D> _collider;
    Ref<Collider2D> _ownCollider;
    Ref<GameObject> _gameObject;
    mutable ContactTracker* _points = nullptr;  // until fetched
    std::uint32_t _pointsIndex = 0;
    bool _sideA = true;
    mutable int _contactCount = 0;
    mutable ContactPoint2D _contacts[MaxContacts];
    mutable Vector2 _relativeVelocity;
};

}  // namespace engine
