/*
 * Turns Box2D's begin and end callbacks into enter, stay and exit events per pair of colliders.
 * BeginContact and EndContact keep the touching contacts in three linked structures: the world's
 * order, the contacts of a pair, and the pairs of a collider. Gather runs after a step, walks that
 * order to report touching pairs, then drops the pairs whose last contact ended. Forget drops a
 * leaving collider's pairs at once and raises the revision that makes earlier events be checked
 * again. Contact points stay unread until ReadPoints or SettlePoints works them out, so their
 * contacts and bodies must still exist by then.
 */
#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// The slot index fills the high half and the generation the low half, so comparing two packed ids
// orders them by index first: index 3, generation 7 gives 0x0000000300000007.
std::uint64_t Packed(ObjectId id) {
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

// How many contacts ahead a gather fetches.
constexpr std::size_t kFetchAhead = 8;

Vector2 ToVector(const b2Vec2& v) {
    return {v.x, v.y};
}

Vector2 VelocityAt(const b2Body* body, const b2Vec2& point) {
    return ToVector(body->GetLinearVelocityFromWorldPoint(point));
}

// Body a's velocity minus body b's where their contact touches first (at a's centre while it has
// no point).
Vector2 RelativeVelocity(const b2Body* a, const b2Body* b, const b2WorldManifold& manifold,
                         int pointCount) {
    // A manifold without points (a sensor's, for example) leaves the world points unset, so
    // points[0] may be read only when the count is above zero.
    const b2Vec2 at = pointCount > 0 ? manifold.points[0] : a->GetWorldCenter();
    return VelocityAt(a, at) - VelocityAt(b, at);
}

// Orders by a's id, then by b's. It is used for exits, whose order would otherwise depend on how
// the contacts happened to end.
bool EventOrder(const ContactEvent& x, const ContactEvent& y) {
    return std::pair(Packed(x.a), Packed(x.b)) < std::pair(Packed(y.a), Packed(y.b));
}

// Whether two live components sit on one object (a component never changes its object).
bool OnSameObject(ObjectId x, ObjectId y) {
    // An id that resolves to nothing makes the answer false, so a collider without a body never
    // counts as having its own.
    const auto* cx = static_cast<const Component*>(Object::Resolve(x));
    const auto* cy = static_cast<const Component*>(Object::Resolve(y));
    return cx != nullptr && cy != nullptr && &cx->GetGameObject() == &cy->GetGameObject();
}

// The contact hooks on the objects that hear a collider's side of a contact: its own object and
// the object of the body it moves with.
std::uint8_t HooksOf(ObjectId collider, ObjectId body) {
    std::uint8_t hooks = 0;
    for (const ObjectId id : {collider, body}) {
        // An id that no longer resolves adds no hooks. When collider and body share one object,
        // its bits are merged twice, which changes nothing.
        if (const auto* c = static_cast<const Component*>(Object::Resolve(id))) {
            hooks |= c->GetGameObject().GetContactHooks();
        }
    }
    return hooks;
}

}  // namespace

static_assert(sizeof(std::uintptr_t) >= sizeof(std::uint64_t),
              "Box2D's user data must hold a whole object id (slot and generation)");

std::uintptr_t PackId(ObjectId id) {
    return static_cast<std::uintptr_t>(Packed(id));
}

// Undoes Packed: the shift recovers the index, and the narrowing cast keeps the low 32 bits, the
// generation.
ObjectId UnpackId(std::uintptr_t packed) {
    const auto value = static_cast<std::uint64_t>(packed);
    return {static_cast<std::uint32_t>(value >> 32), static_cast<std::uint32_t>(value)};
}

// The tag is the bare slot, with no generation, so a slot must not pass to another collider while
// fixtures of the old one still carry it.
std::uintptr_t FixtureTag(std::uint32_t colliderSlot) {
    return static_cast<std::uintptr_t>(colliderSlot);
}

std::uint32_t ColliderSlotOf(b2Fixture& fixture) {
    return static_cast<std::uint32_t>(fixture.GetUserData().pointer);
}

// Leaves phase, checked, points and the hook fields alone; Gather and Forget set those they need.
// Sides come from the pair, so an exit can still be described once no contact is left.
void ContactTracker::Describe(const Pair& pair, ContactEvent& event) {
    event.trigger = pair.sides.trigger;
    event.ownBodyA = pair.sides.ownBodyA;
    event.ownBodyB = pair.sides.ownBodyB;
    event.a = pair.a;
    event.b = pair.b;
    event.bodyA = pair.sides.bodyA;
    event.bodyB = pair.sides.bodyB;
    event.objectA = pair.objectA;
    event.objectB = pair.objectB;
    event.slotA = pair.slotA;
    event.slotB = pair.slotB;
}

ContactEvent ContactTracker::ExitOf(const Pair& pair) {
    ContactEvent e;
    Describe(pair, e);
    e.phase = ContactPhase::Exit;
    return e;
}

// Growing the table may leave unused places in between, which hold an empty id and no pairs. Pairs
// copy the id and object when they are made, so both must be set here before the collider's first
// contact.
void ContactTracker::Join(std::uint32_t slot, ObjectId collider, ObjectId object) {
    if (slot >= _colliders.size()) {
        _colliders.resize(slot + 1);
    }
    assert(_colliders[slot].pairCount == 0 && "Forget a collider's place before it is taken again");
    _colliders[slot].id = collider;
    _colliders[slot].object = object;
}

// --- pairs ---

std::uint32_t ContactTracker::FindPair(std::uint32_t x, std::uint32_t y) const {
    // Both slots must be in range and different. A pair is in the lists of both its colliders, so
    // either list finds it: with 40 pairs on x and 2 on y, at most 2 are looked at.
    if (_colliders[y].pairCount < _colliders[x].pairCount) {
        std::swap(x, y);  // walk the shorter list
    }
    for (std::uint32_t index = _colliders[x].firstPair; index != kNone;) {
        const Pair& p = _pairs[index];
        // One slot of a pair in this list is already x, so finding y in either is enough. With x
        // equal to y the first pair would match wrongly, which is why callers rule that out.
        if (p.slotA == y || p.slotB == y) {
            return index;
        }
        // A pair is in two lists at once; the link to follow is the one for x's side, as the other
        // leads into the partner's list.
        index = p.next[Side(p, x)];
    }
    return kNone;
}

// Expects that the two colliders have no pair yet, since it does not look for one. A freed record
// is reused before the table grows.
std::uint32_t ContactTracker::AddPair(std::uint32_t x, std::uint32_t y) {
    std::uint32_t index;
    if (_freePairs != kNone) {
        index = _freePairs;
        _freePairs = _pairs[index].next[0];
    } else {
        index = static_cast<std::uint32_t>(_pairs.size());
        _pairs.emplace_back();
    }
    ObjectId a = _colliders[x].id;
    ObjectId b = _colliders[y].id;
    // The smaller id becomes a whichever fixture Box2D names first, so a pair keeps its direction
    // when its contacts are rebuilt. The slots are swapped along with the ids to stay matched.
    if (Packed(b) < Packed(a)) {
        std::swap(a, b);
        std::swap(x, y);
    }
    Pair& p = _pairs[index];
    p = Pair{};
    p.a = a;
    p.b = b;
    p.objectA = _colliders[x].object;
    p.objectB = _colliders[y].object;
    p.slotA = x;
    p.slotB = y;
    p.used = true;
    // Puts the pair at the head of both colliders' lists. The old head may hold this collider as
    // its a or its b, so Side picks which of its back links to set.
    for (int side = 0; side < 2; ++side) {
        ColliderRecord& record = _colliders[side == 0 ? x : y];
        p.next[side] = record.firstPair;
        if (record.firstPair != kNone) {
            Pair& first = _pairs[record.firstPair];
            first.prev[Side(first, side == 0 ? x : y)] = index;
        }
        record.firstPair = index;
        ++record.pairCount;
    }
    return index;
}

void ContactTracker::FreePair(std::uint32_t index) {
    Pair& p = _pairs[index];
    for (std::uint32_t n = p.firstContact; n != kNone;) {
        // Read before Unlink, which resets the record and its nextInPair with it.
        const std::uint32_t next = _contacts[n].nextInPair;
        Unlink(n);
        n = next;
    }
    // Takes the pair out of both lists. Neighbours may hold the shared collider on their other
    // side, so their links are again chosen by Side and not by this loop's index.
    for (int side = 0; side < 2; ++side) {
        const std::uint32_t slot = side == 0 ? p.slotA : p.slotB;
        ColliderRecord& record = _colliders[slot];
        if (p.prev[side] != kNone) {
            Pair& prev = _pairs[p.prev[side]];
            prev.next[Side(prev, slot)] = p.next[side];
        } else {
            record.firstPair = p.next[side];
        }
        if (p.next[side] != kNone) {
            Pair& next = _pairs[p.next[side]];
            next.prev[Side(next, slot)] = p.prev[side];
        }
        --record.pairCount;
    }
    // The reset clears `used` and firstContact, by which Gather recognises a freed pair still
    // listed in _ended. The free list link must be written after it.
    p = Pair{};
    p.next[0] = _freePairs;
    _freePairs = index;
}

// --- touching contacts ---

std::uint32_t ContactTracker::FindContact(b2Contact* contact) const {
    const std::uint32_t x = ColliderSlotOf(*contact->GetFixtureA());
    const std::uint32_t y = ColliderSlotOf(*contact->GetFixtureB());
    // Two fixtures of one collider are never tracked, and a slot past the table has no record.
    // This also meets what FindPair requires.
    if (x == y || x >= _colliders.size() || y >= _colliders.size()) {
        return kNone;
    }
    const std::uint32_t pair = FindPair(x, y);
    if (pair == kNone) {
        return kNone;
    }
    for (std::uint32_t n = _pairs[pair].firstContact; n != kNone; n = _contacts[n].nextInPair) {
        if (_contacts[n].contact == contact) {
            return n;
        }
    }
    return kNone;
}

std::uint32_t ContactTracker::PlaceOf(b2Contact* contact) const {
    // The contact goes just before the next touching contact behind it: Box2D adds contacts at
    // the front of its list and never reorders it, and while it updates its contacts in list
    // order, those behind this one still touch as they did in the order kept here. When many
    // contacts begin in one step, the touching one behind can be far away for each of them, so a
    // second walk goes from the contact that began last towards this one: reaching it, the place
    // is just after the last touching contact on that way. The two walks take turns, and the
    // first to arrive decides (both give the same place).
    std::uint32_t behind = kNone;
    b2Contact* from = nullptr;
    // The record is compared before _lastBegun is followed: Unlink empties it and a later contact
    // may reuse it, so a mismatch means the pointer may be stale and only the first walk runs.
    if (_lastBegunNode != kNone && _contacts[_lastBegunNode].contact == _lastBegun) {
        behind = _lastBegunNode;  // still touching, so still in the world
        from = _lastBegun->GetNext();
    }
    for (b2Contact* ahead = contact->GetNext(); ahead != nullptr; ahead = ahead->GetNext()) {
        if (ahead->IsTouching()) {
            // A contact can touch in Box2D without a record here, for instance between two
            // fixtures of one collider; it is stepped over.
            if (const std::uint32_t node = FindContact(ahead); node != kNone) {
                return node;
            }
        }
        if (from != nullptr) {
            // Take the world list L, N, c1, c2, T, where L began last, N begins now and c1 and c2
            // don't touch. This walk starts at N and returns the one after L, which is T, while
            // the other walk has only reached c1.
            if (from == contact) {
                return _orderLinks[behind].next;
            }
            if (from->IsTouching()) {
                if (const std::uint32_t node = FindContact(from); node != kNone) {
                    behind = node;
                }
            }
            // If the last begun contact lies behind the new one, this walk runs off the end of the
            // list and the first walk decides alone.
            from = from->GetNext();
        }
    }
    return kNone;
}

// The node must not be in the order yet. With the order 5, 9, linking 7 before 9 gives it prev 5
// and next 9, then points both neighbours at 7. A missing neighbour means the list's first or last
// is set instead.
void ContactTracker::Link(std::uint32_t node, std::uint32_t before) {
    OrderLink& link = _orderLinks[node];
    link.next = before;
    link.prev = before == kNone ? _orderLast : _orderLinks[before].prev;
    (link.prev == kNone ? _orderFirst : _orderLinks[link.prev].next) = node;
    (before == kNone ? _orderLast : _orderLinks[before].prev) = node;
    _orderChanged = true;
}

// Takes the record out of the world's order and frees it, but leaves the pair's own chain alone:
// EndContact has already bridged it there, and FreePair discards the whole chain.
void ContactTracker::Unlink(std::uint32_t node) {
    OrderLink& link = _orderLinks[node];
    (link.prev == kNone ? _orderFirst : _orderLinks[link.prev].next) = link.next;
    (link.next == kNone ? _orderLast : _orderLinks[link.next].prev) = link.prev;
    link = OrderLink{};
    _orderChanged = true;
    Contact& c = _contacts[node];
    c = Contact{};
    c.nextFree = _freeContacts;
    _freeContacts = node;
}

// Rebuilding costs one walk over the touching contacts, so it waits for Gather and is skipped when
// no contact began or ended.
void ContactTracker::SettleOrder() {
    if (!_orderChanged) {
        return;
    }
    _order.clear();
    for (std::uint32_t node = _orderFirst; node != kNone; node = _orderLinks[node].next) {
        _order.push_back(node);
    }
    _orderChanged = false;
}

void ContactTracker::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    const std::uint32_t x = ColliderSlotOf(*fa);
    const std::uint32_t y = ColliderSlotOf(*fb);
    if (x == y || x >= _colliders.size() || y >= _colliders.size()) {
        return;
    }
    std::uint32_t pair = FindPair(x, y);
    if (pair == kNone) {
        pair = AddPair(x, y);
    }
    Pair& p = _pairs[pair];
    // Gather raises _stamp before it compares, so a begin now belongs to the next number. With
    // _stamp at 4 this stores 5, which matches in the coming Gather and no longer in the one
    // after.
    if (p.beganFor != _stamp + 1) {
        // The first contact of the pair since the last Gather gives an enter its velocity.
        p.beganFor = _stamp + 1;
        b2Body* ba = fa->GetBody();
        b2Body* bb = fb->GetBody();
        // Fixture A may belong to the pair's b; the bodies are swapped so that the velocity is a's
        // minus b's.
        if (x != p.slotA) {
            std::swap(ba, bb);
        }
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        p.beginVelocity = RelativeVelocity(ba, bb, manifold, contact->GetManifold()->pointCount);
    }

    // Asked while _lastBegun still names the previous contact, as the second walk starts from
    // there.
    const std::uint32_t before = PlaceOf(contact);
    std::uint32_t node;
    // _contacts and _orderLinks grow together, so one index names a contact's record and its
    // links.
    if (_freeContacts != kNone) {
        node = _freeContacts;
        _freeContacts = _contacts[node].nextFree;
    } else {
        node = static_cast<std::uint32_t>(_contacts.size());
        _contacts.emplace_back();
        _orderLinks.emplace_back();
    }
    Contact& c = _contacts[node];
    c.contact = contact;
    c.bodies[0] = fa->GetBody();
    c.bodies[1] = fb->GetBody();
    c.radii[0] = fa->GetShape()->m_radius;
    c.radii[1] = fb->GetShape()->m_radius;
    // If fixture A carries slot 7 and the pair's slotA is 3, fixture A is b's and this is true.
    // The sides below, and later the normal and velocity, are turned round by it.
    c.swapped = x != p.slotA;
    c.sides.trigger = fa->IsSensor() || fb->IsSensor();
    c.sides.bodyA = UnpackId((c.swapped ? fb : fa)->GetBody()->GetUserData().pointer);
    c.sides.bodyB = UnpackId((c.swapped ? fa : fb)->GetBody()->GetUserData().pointer);
    c.sides.ownBodyA = OnSameObject(p.a, c.sides.bodyA);
    c.sides.ownBodyB = OnSameObject(p.b, c.sides.bodyB);
    c.pair = pair;
    c.nextInPair = p.firstContact;
    p.firstContact = node;
    Link(node, before);
    _lastBegun = contact;
    _lastBegunNode = node;
}

// An unknown contact is ignored: after Forget has dropped a pair, Box2D may still report the end
// of its contacts when the fixtures are destroyed.
void ContactTracker::EndContact(b2Contact* contact) {
    const std::uint32_t x = ColliderSlotOf(*contact->GetFixtureA());
    const std::uint32_t y = ColliderSlotOf(*contact->GetFixtureB());
    if (x == y || x >= _colliders.size() || y >= _colliders.size()) {
        return;
    }
    const std::uint32_t pair = FindPair(x, y);
    if (pair == kNone) {
        return;
    }
    Pair& p = _pairs[pair];
    // `link` points at the index that leads to the contact, be it the pair's firstContact or a
    // nextInPair, so removing the first contact needs no special case.
    std::uint32_t* link = &p.firstContact;
    while (*link != kNone && _contacts[*link].contact != contact) {
        link = &_contacts[*link].nextInPair;
    }
    if (*link == kNone) {
        return;
    }
    const std::uint32_t node = *link;
    *link = _contacts[node].nextInPair;
    Unlink(node);
    // The pair is only listed, with `reported` kept. If a contact begins again before the next
    // Gather, the pair goes on as a stay and no exit or enter is made.
    if (p.firstContact == kNone) {
        _ended.push_back(pair);
    }
}

// --- after the step ---

void ContactTracker::Gather(std::vector<ContactEvent>& events) {
    events.clear();
    // Point indices start again from 0 in each gather, so the previous step's events must not be
    // used to read points after this.
    ClosePoints();
    ++_stamp;
    const std::uint64_t hooksRevision = GameObject::ContactHooksRevision();
    SettleOrder();
    const std::size_t count = _order.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The records of the contacts ahead are fetched while this one is worked on: the
        // contact's own a few places ahead, then what it points to (its pair, Box2D's contact
        // and bodies) once it has arrived.
        if (i + kFetchAhead < count) {
            __builtin_prefetch(&_contacts[_order[i + kFetchAhead]]);
        }
        if (i + kFetchAhead / 2 < count) {
            __builtin_prefetch(&_pairs[_contacts[_order[i + kFetchAhead / 2]].pair]);
        }
        Contact& c = _contacts[_order[i]];
        Pair& p = _pairs[c.pair];
        // The first of a pair's contacts in the world's order speaks for the pair; its points are
        // the ones the event gives.
        if (p.stamp == _stamp) {
            continue;  // another fixture of the same colliders
        }
        // Done before p.sides is replaced, so the exit carries the old trigger flag. Its `checked`
        // stays 0, a value _revision never takes, so StillValid looks the pair up instead of
        // trusting the event.
        if (p.reported && p.sides.trigger != c.sides.trigger) {
            // The collider switched between trigger and solid while touching (an exit that
            // holds only if a callback ends the pair first).
            events.push_back(ExitOf(p));
            p.reported = false;
        }

        p.sides = c.sides;
        ContactEvent& e = events.emplace_back();
        Describe(p, e);
        e.checked = _revision;
        // Resolving objects for every touching pair in every step would be costly, so a contact
        // keeps its hooks until the global revision moves.
        if (c.hooksRevision != hooksRevision) {
            c.hooksRevision = hooksRevision;
            c.hooks[0] = HooksOf(p.a, c.sides.bodyA);
            c.hooks[1] = HooksOf(p.b, c.sides.bodyB);
        }
        e.hooksRevision = hooksRevision;
        e.hooksA = c.hooks[0];
        e.hooksB = c.hooks[1];
        Points* points = nullptr;
        if (!c.sides.trigger) {
            e.points = static_cast<std::uint32_t>(_points.size());
            points = &_points.emplace_back();
            points->contact = _order[i];
        }
        if (!p.reported) {
            // Keeps the velocity from before the solver acted: two bodies that closed at 5 and
            // came to rest would otherwise show 0 on their enter. Without this, Settle takes the
            // velocity from the bodies as they are when it runs.
            if (points != nullptr && p.beganFor == _stamp) {
                points->began = true;
                points->relativeVelocity = p.beginVelocity;
            }
            e.phase = ContactPhase::Enter;
            p.reported = true;
            // Nobody has heard this enter yet. If Forget drops the pair before MarkAnnounced is
            // called, it returns no exit for it.
            p.announced = false;
        } else {
            e.phase = ContactPhase::Stay;
        }
        p.stamp = _stamp;
    }

    // A pair can be listed twice (freed and taken again meanwhile); the second look finds it
    // unused or touching.
    _exitScratch.clear();
    for (const std::uint32_t index : _ended) {
        const Pair& p = _pairs[index];
        if (!p.used || p.firstContact != kNone) {
            continue;
        }
        // A pair that began and ended between two gathers was never reported, so it is freed
        // without an exit. The exit is copied out first, as FreePair clears the record.
        if (p.reported) {
            _exitScratch.push_back(ExitOf(p));
            _exitScratch.back().checked = _revision;
        }
        FreePair(index);
    }
    _ended.clear();
    std::sort(_exitScratch.begin(), _exitScratch.end(), EventOrder);
    events.insert(events.end(), _exitScratch.begin(), _exitScratch.end());
}

void ContactTracker::Forget(std::uint32_t slot, std::vector<ContactEvent>& exits) {
    SettlePoints();  // nothing frees a contact whose points are still to be read
    exits.clear();
    if (slot >= _colliders.size()) {
        return;
    }
    // The indices are collected first because FreePair rewrites the links this walk follows.
    _forgetScratch.clear();
    for (std::uint32_t index = _colliders[slot].firstPair; index != kNone;
         index = _pairs[index].next[Side(_pairs[index], slot)]) {
        _forgetScratch.push_back(index);
    }
    // Raised only when pairs are dropped, so events already gathered fail the quick comparison in
    // StillValid and are looked up again. After 0xFFFFFFFF the count wraps to 0 and is moved on to
    // 1.
    if (!_forgetScratch.empty() && ++_revision == 0) {
        _revision = 1;  // 0 marks an event that was never known to hold
    }
    for (const std::uint32_t index : _forgetScratch) {
        if (_pairs[index].announced) {
            exits.push_back(ExitOf(_pairs[index]));
            exits.back().checked = _revision;
        }
        FreePair(index);
    }
    // Freeing the pairs has brought pairCount to 0, which Join asserts when the place is taken
    // again.
    _colliders[slot].id = {};
    _colliders[slot].object = {};
    std::sort(exits.begin(), exits.end(), EventOrder);
}

// --- contact points, when read ---

void ContactTracker::Settle(Points& points) const {
    const Contact& c = _contacts[points.contact];
    assert(c.contact != nullptr && "a contact's points are settled before the contact goes");
    const b2Manifold& local = *c.contact->GetManifold();
    b2WorldManifold manifold;
    // The local manifold is placed with the bodies' present transforms, so this must run before
    // anything moves them after the step.
    manifold.Initialize(&local, c.bodies[0]->GetTransform(), c.radii[0],
                        c.bodies[1]->GetTransform(), c.radii[1]);
    const int count = std::min(local.pointCount, Collision2D::MaxContacts);
    // Box2D's normal points from fixture A to fixture B. Unswapped, A is the pair's a, so (0, 1)
    // is stored as (0, -1); swapped, it already points from b to a and is kept.
    const float sign = c.swapped ? 1.0f : -1.0f;  // from b towards a
    for (int i = 0; i < count; ++i) {
        points.points[i] = {manifold.points[i].x, manifold.points[i].y, manifold.normal.x * sign,
                            manifold.normal.y * sign, manifold.separations[i]};
    }
    points.count = count;
    // An enter that began in this step already holds its velocity from before the solver, which
    // must not be overwritten.
    if (!points.began) {
        points.relativeVelocity = RelativeVelocity(c.bodies[c.swapped ? 1 : 0],
                                                   c.bodies[c.swapped ? 0 : 1], manifold, count);
    }
    points.settled = true;
}

void ContactTracker::SettleRest() {
    for (std::size_t i = _settleFrom; i < _points.size(); ++i) {
        if (!_points[i].settled) {
            Settle(_points[i]);
        }
    }
    // Moving the mark to the end makes further SettlePoints calls a single comparison until new
    // points are gathered.
    _settleFrom = _points.size();
}

// `out` needs room for Collision2D::MaxContacts points. Points are stored as side a sees them; for
// side b the normal and velocity change sign, so either reader gets a normal pointing towards
// itself and its own velocity minus the other's.
void ContactTracker::ReadPoints(std::uint32_t index, bool sideA, ContactPoint2D* out, int& count,
                                Vector2& relativeVelocity) {
    assert(index < _points.size() && "a step's points are read while its events are heard");
    Points& points = _points[index];
    if (!points.settled) {
        Settle(points);
    }
    for (int i = 0; i < points.count; ++i) {
        const Points::Point& p = points.points[i];
        out[i].point = {p.x, p.y};
        out[i].normal = sideA ? Vector2{p.normalX, p.normalY} : Vector2{-p.normalX, -p.normalY};
        out[i].separation = p.separation;
    }
    count = points.count;
    relativeVelocity = sideA ? points.relativeVelocity : -points.relativeVelocity;
}

void ContactTracker::MarkAnnounced(const ContactEvent& event) {
    if (event.slotA >= _colliders.size() || event.slotB >= _colliders.size() ||
        event.slotA == event.slotB) {
        return;
    }
    const std::uint32_t pair = FindPair(event.slotA, event.slotB);
    // A slot can be taken by another collider while the event waits, so the ids must match too.
    // Event and pair both keep the smaller id as a, so one order is enough.
    if (pair != kNone && _pairs[pair].a == event.a && _pairs[pair].b == event.b) {
        _pairs[pair].announced = true;
    }
}

// An exit whose pair touches again no longer holds, and neither does an enter or stay whose pair
// was dropped.
bool ContactTracker::HoldsNow(const ContactEvent& event) const {
    const bool touching = Touching(event.slotA, event.a, event.slotB, event.b);
    return event.phase == ContactPhase::Exit ? !touching : touching;
}

bool ContactTracker::Touching(std::uint32_t slotA, ObjectId a, std::uint32_t slotB,
                              ObjectId b) const {
    if (slotA >= _colliders.size() || slotB >= _colliders.size() || slotA == slotB) {
        return false;
    }
    const std::uint32_t pair = FindPair(slotA, slotB);
    if (pair == kNone) {
        return false;
    }
    const Pair& p = _pairs[pair];
    // `reported` ties the answer to the last Gather: a contact begun since then does not count
    // yet, and a pair whose contacts have ended still counts until it is gathered or forgotten.
    // The ids are accepted in either order.
    return p.reported && ((p.a == a && p.b == b) || (p.a == b && p.b == a));
}

}  // namespace engine
