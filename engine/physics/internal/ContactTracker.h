#pragma once

// Engine internal (includes Box2D): which collider pairs touch, step after step.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"

namespace engine {

// Box2D's user data holds integers, never pointers: a body names its Rigidbody2D by object id, a
// fixture names its collider by the collider's place in the world's collider table.
std::uintptr_t PackId(ObjectId id);
ObjectId UnpackId(std::uintptr_t packed);
std::uintptr_t FixtureTag(std::uint32_t colliderSlot);
std::uint32_t ColliderSlotOf(b2Fixture& fixture);

enum class ContactPhase : std::uint8_t { Enter, Stay, Exit };

// One notification for a pair of colliders, seen from collider `a`: the normal points from a to
// b and the relative velocity is a's minus b's. `bodyA` and `bodyB` are the Rigidbody2D each
// collider moved with when the pair last touched (empty for a static collider), so an exit
// reaches the bodies' objects that heard the enter even when the collider has left its body.
// `ownBodyA` says that bodyA sits on a's own object (that object hears the contact once),
// `objectA` and `objectB` are the colliders' objects, and `slotA` and `slotB` are the colliders'
// places in the world's table. A solid enter or stay names its contact points in the tracker's
// table (`points`), which works them out when somebody first reads them.
struct ContactEvent {
    static constexpr std::uint32_t kNoPoints = 0xFFFFFFFFu;

    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;
    bool ownBodyA = false;
    bool ownBodyB = false;
    // The contact hooks on the objects that hear side a and side b, as they were at
    // GameObject::ContactHooksRevision() `hooksRevision` (0: not known), so that a side nobody
    // hears is passed over without looking at its objects.
    std::uint8_t hooksA = 0;
    std::uint8_t hooksB = 0;
    ObjectId a;
    ObjectId b;
    ObjectId bodyA;
    ObjectId bodyB;
    ObjectId objectA;
    ObjectId objectB;
    std::uint32_t slotA = 0;
    std::uint32_t slotB = 0;
    std::uint32_t checked = 0;         // the tracker's revision when the event was known to hold
    std::uint32_t points = kNoPoints;  // see ContactTracker::ReadPoints
    std::uint64_t hooksRevision = 0;
};
// A gather makes one for every touching pair in every step: kept within 80 bytes, which a
// compiler clears with a few stores instead of a slower string loop.
static_assert(sizeof(ContactEvent) <= 80);

// The touching pairs of colliders. Box2D's begin and end callbacks keep the touching contacts in
// the world's own contact order, each linked to its pair of colliders, so a step touches what
// changed and walks only the touching contacts for the stays. Several fixtures of one collider
// count once, and rebuilding a collider's fixtures while it keeps touching produces
// nothing: a pair whose last contact ended is dropped, with its exit, at the next Gather unless a
// contact began again by then.
class ContactTracker : public b2ContactListener {
public:
    // The lists of a step's endings and of the pairs of a leaving collider are sized now, so that
    // the first contacts to end in a climb, and the first collider switched off (a catch),
    // allocate nothing.
    static constexpr std::size_t kEventsOfAStep = 16;
    ContactTracker() {
        _ended.reserve(kEventsOfAStep);
        _exitScratch.reserve(kEventsOfAStep);
        _forgetScratch.reserve(kEventsOfAStep);
        _points.reserve(kEventsOfAStep);
    }

    // The collider that now holds place `slot` in the world's table (its fixtures carry the slot),
    // and its object.
    void Join(std::uint32_t slot, ObjectId collider, ObjectId object);

    // Box2D's callbacks, during the step (and while fixtures are destroyed).
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Fills `events` with this step's notifications, in the world's contact order, exits last.
    void Gather(std::vector<ContactEvent>& events);
    // Drops every pair of the collider that leaves place `slot` and returns the exits of those
    // whose enter was delivered (a pair dropped before anyone heard of it ends silently).
    void Forget(std::uint32_t slot, std::vector<ContactEvent>& exits);
    // Notes that the enter of the event's pair is being delivered.
    void MarkAnnounced(const ContactEvent& event);

    // The contact points and relative velocity of a step's solid enter or stay (`points` from its
    // event), seen from side a or side b: those of the world right after the step. Most hearers
    // never read them, so they are worked out when first read, from the world as it is then; for
    // that to be the world of the step, whatever changes the world while the step's events are
    // heard calls SettlePoints first (PhysicsWorld's Edit does).
    void ReadPoints(std::uint32_t points, bool sideA, ContactPoint2D* out, int& count,
                    Vector2& relativeVelocity);
    // Works out the points of every event of the step that nobody has read yet.
    void SettlePoints() {
        if (_settleFrom < _points.size()) {
            SettleRest();
        }
    }
    // The step's events have all been heard: their points are no longer read.
    void ClosePoints() {
        _points.clear();
        _settleFrom = 0;
    }

    bool Touching(std::uint32_t slotA, ObjectId a, std::uint32_t slotB, ObjectId b) const;
    // Whether the event still describes its pair: touching for an enter or stay, apart for an
    // exit. Pairs only change in Gather and Forget, so an event checked since then still holds.
    bool StillValid(const ContactEvent& event) const {
        return event.checked == _revision || HoldsNow(event);
    }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // The bodies of a touching pair's sides and how they hear it (an exit carries those of the
    // pair's last touch).
    struct Sides {
        ObjectId bodyA;
        ObjectId bodyB;
        bool trigger = false;
        bool ownBodyA = false;
        bool ownBodyB = false;
    };
    struct Pair {
        ObjectId a;  // the collider with the smaller id
        ObjectId b;
        ObjectId objectA;  // their objects
        ObjectId objectB;
        Sides sides;
        std::uint32_t slotA = 0;
        std::uint32_t slotB = 0;
        std::uint32_t firstContact = kNone;      // its touching contacts, linked by nextInPair
        std::uint32_t next[2] = {kNone, kNone};  // in the pair lists of slotA and of slotB
        std::uint32_t prev[2] = {kNone, kNone};
        std::uint32_t stamp = 0;     // the Gather that last reported it
        std::uint32_t beganFor = 0;  // the Gather whose enter takes beginVelocity
        Vector2 beginVelocity;       // of a minus b, before the solver changed it
        bool reported = false;       // touching at the last Gather
        bool announced = false;
        bool used = false;
    };
    // A touching Box2D contact, in the list that mirrors the world's contact order, with what
    // stays the same for its life (a fixture keeps its body, shape and sensor flag).
    struct Contact {
        const b2Contact* contact = nullptr;
        const b2Body* bodies[2] = {nullptr, nullptr};  // of fixture A and fixture B
        float radii[2] = {0.0f, 0.0f};
        Sides sides;
        bool swapped = false;  // fixture A belongs to the pair's b
        std::uint32_t pair = kNone;
        std::uint32_t nextFree = kNone;
        std::uint32_t nextInPair = kNone;
        std::uint64_t hooksRevision = 0;  // when `hooks` was learnt
        std::uint8_t hooks[2] = {0, 0};   // of the pair's a and b sides
    };
    // A collider's pairs are linked through the pairs themselves, so that a steady world
    // allocates nothing when colliders meet new partners.
    struct ColliderRecord {
        ObjectId id;
        ObjectId object;
        std::uint32_t firstPair = kNone;
        std::uint32_t pairCount = 0;
    };

    // The points of a step's solid event, filled in from its touching contact when first read.
    struct Points {
        // A contact point as the gather sees it: the normal points from b towards a.
        struct Point {
            float x, y;
            float normalX, normalY;
            float separation;
        };
        // Leaves the points unset: Settle writes those the contact has.
        Points() {}

        std::uint32_t contact = kNone;  // its node in _contacts
        bool settled = false;
        bool began = false;  // an enter of a pair that began in the step: `relativeVelocity` is set
        int count = 0;
        Vector2 relativeVelocity;  // of a minus b
        Point points[Collision2D::MaxContacts];
    };

    void SettleRest();
    void Settle(Points& points) const;
    // StillValid for an event that Forget may have made stale.
    bool HoldsNow(const ContactEvent& event) const;
    std::uint32_t FindPair(std::uint32_t x, std::uint32_t y) const;
    std::uint32_t AddPair(std::uint32_t x, std::uint32_t y);
    void FreePair(std::uint32_t index);
    // Which of the pair's two lists is the one of collider `slot`.
    static int Side(const Pair& pair, std::uint32_t slot) { return pair.slotA == slot ? 0 : 1; }
    std::uint32_t FindContact(b2Contact* contact) const;
    // The touching contact that a contact beginning now goes just before in the world's order
    // (kNone: last).
    std::uint32_t PlaceOf(b2Contact* contact) const;
    // Puts the contact into the world's order just before `before` (kNone: last), and takes it out.
    void Link(std::uint32_t node, std::uint32_t before);
    void Unlink(std::uint32_t node);
    // Brings the dense order up to date with the links after contacts began or ended.
    void SettleOrder();
    // Fills in the event's colliders and sides from the pair.
    static void Describe(const Pair& pair, ContactEvent& event);
    static ContactEvent ExitOf(const Pair& pair);

    std::vector<ColliderRecord> _colliders;  // by slot
    std::vector<Pair> _pairs;
    std::uint32_t _freePairs = kNone;  // linked through next[0] (free lists never allocate)
    std::vector<Contact> _contacts;
    std::uint32_t _freeContacts = kNone;  // linked through nextFree
    // The touching contacts in the world's contact order, linked by contact, so that a contact
    // joins or leaves it in constant time whatever the number touching.
    struct OrderLink {
        std::uint32_t prev = kNone;
        std::uint32_t next = kNone;
    };
    std::vector<OrderLink> _orderLinks;  // by contact, beside _contacts
    std::uint32_t _orderFirst = kNone;
    std::uint32_t _orderLast = kNone;
    // The same order, one after another, made afresh from the links by the Gather after a change:
    // a gather reads them in turn and can fetch the records of those ahead while it works on the
    // current one.
    std::vector<std::uint32_t> _order;
    bool _orderChanged = false;
    // The contact that began last and its record: contacts that begin in one step mostly follow
    // one another in the world's list, so the next one's place is usually found from there.
    b2Contact* _lastBegun = nullptr;
    std::uint32_t _lastBegunNode = kNone;
    std::vector<std::uint32_t> _ended;  // pairs whose last contact ended since the last Gather
    std::vector<ContactEvent> _exitScratch;
    std::vector<std::uint32_t> _forgetScratch;
    std::vector<Points> _points;  // of the step's solid events, until they have been heard
    std::size_t _settleFrom = 0;  // those before have been worked out
    std::uint32_t _stamp = 0;
    std::uint32_t _revision = 1;  // grows whenever Forget drops pairs
};

}  // namespace engine
