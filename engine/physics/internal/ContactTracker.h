#pragma once

// Engine internal (includes Box2D): which collider pairs touch, step after step.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/internal/PairTable.h"

namespace engine {

// Packs an object id into Box2D's user data (an integer, never a pointer) and back.
std::uintptr_t PackId(ObjectId id);
ObjectId UnpackId(std::uintptr_t packed);

enum class ContactPhase : std::uint8_t { Enter, Stay, Exit };

// One notification for a pair of colliders, seen from collider `a`: the normal points from a to
// b and the relative velocity is a's minus b's. `bodyA` and `bodyB` are the Rigidbody2D each
// collider moved with when the pair last touched (empty for a static collider), so an exit
// reaches the bodies' objects that heard the enter even when the collider has left its body.
struct ContactEvent {
    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;
    ObjectId a;
    ObjectId b;
    ObjectId bodyA;
    ObjectId bodyB;
    ContactPoint2D points[Collision2D::MaxContacts];
    int pointCount = 0;
    Vector2 relativeVelocity;
};

// The touching pairs. After each step Gather() compares the world's touching contacts with the
// pairs of the previous step, so enter / stay / exit follow the pairs of colliders (several
// fixtures of one collider count once, and rebuilding a collider's fixtures while it keeps
// touching produces nothing). Box2D's begin-contact callback only records the relative velocity
// before the solver changed it.
class ContactTracker : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;

    // Fills `events` with this step's notifications, in the world's contact order, exits last.
    void Gather(b2World& world, std::vector<ContactEvent>& events);
    // Drops every pair of a collider that leaves the world and returns the exits of those whose
    // enter was delivered (a pair dropped before anyone heard of it ends silently).
    void Forget(ObjectId collider, std::vector<ContactEvent>& exits);
    // Notes that the enter of the pair is being delivered.
    void MarkAnnounced(ObjectId a, ObjectId b);

    bool Touching(ObjectId a, ObjectId b) const;

private:
    using Key = PairKey;
    struct Pair {
        ObjectId a;
        ObjectId b;
        ObjectId bodyA;
        ObjectId bodyB;
        bool trigger = false;
        bool announced = false;
        std::uint32_t stamp = 0;
    };
    struct Begin {
        Key key{};
        Vector2 relativeVelocity;  // of the pair's a minus b
    };

    static Key MakeKey(ObjectId a, ObjectId b);
    static ContactEvent ExitOf(const Pair& pair);

    PairTable<Pair> _pairs;
    std::vector<Begin> _begins;
    std::vector<ContactEvent> _exitScratch;
    std::vector<Key> _forgetScratch;
    std::uint32_t _stamp = 0;
};

}  // namespace engine
