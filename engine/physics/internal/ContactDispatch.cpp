#include <algorithm>
#include <deque>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/ContactHearers.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {
namespace {

// One component buffer per nesting level, reused from step to step. A deque, so that a deeper
// level never moves the buffer an outer level is walking.
class ComponentBuffers {
public:
    std::vector<Component*>& Acquire() {
        if (_depth == _buffers.size()) {
            _buffers.emplace_back();
        }
        return _buffers[_depth++];
    }
    void Release() { --_depth; }

private:
    std::deque<std::vector<Component*>> _buffers;
    std::size_t _depth = 0;
};

ComponentBuffers& Buffers() {
    static ComponentBuffers buffers;
    return buffers;
}

// How many hearers of one object a delivery keeps on the stack.
constexpr std::size_t kFewHearers = 4;

std::string_view HookName(ContactPhase phase, bool trigger) {
    static constexpr std::string_view kNames[2][3] = {
        {"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"},
        {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"}};
    return kNames[trigger ? 1 : 0][static_cast<int>(phase)];
}

void Call(Component& c, ContactPhase phase, Collider2D& other, const Collision2D* collision) {
    switch (phase) {
        case ContactPhase::Enter:
            if (collision != nullptr) {
                c.OnCollisionEnter2D(*collision);
            } else {
                c.OnTriggerEnter2D(other);
            }
            break;
        case ContactPhase::Stay:
            if (collision != nullptr) {
                c.OnCollisionStay2D(*collision);
            } else {
                c.OnTriggerStay2D(other);
            }
            break;
        case ContactPhase::Exit:
            if (collision != nullptr) {
                c.OnCollisionExit2D(*collision);
            } else {
                c.OnTriggerExit2D(other);
            }
            break;
    }
}

// Whether the object hears contacts now. Inactive objects hear nothing, and neither do objects
// being destroyed nor the objects of a scene being unloaded (their colliders leaving one after
// another are not news to them).
bool HearsNow(const GameObject& object) {
    return object.GetContactHooks() != 0 && object.IsActiveInHierarchy() &&
           !object.IsDestroyQueued() &&
           (object.GetScene() == nullptr || !object.GetScene()->IsUnloading());
}

// `record` gives the collision record (nullptr for triggers).
template <class Record>
void CallAll(std::span<Component* const> listeners, const ContactEvent& e, Collider2D& other,
             Record& record) {
    const std::string_view hook = HookName(e.phase, e.trigger);
    for (Component* c : listeners) {
        const Collision2D* collision = record();
        CallGuarded(*c, hook, [&] { Call(*c, e.phase, other, collision); });
    }
}

// Calls those of the object's components that hear the event now: a callback may add components
// or destroy them. The few an object usually has are kept on the stack, more in the buffer of
// this nesting level.
template <class Record>
void DeliverToObject(GameObject& object, const ContactEvent& e, Collider2D& other, Record& record) {
    if (!HearsNow(object)) {
        return;
    }
    Component* few[kFewHearers];
    const std::size_t count = object.GetContactHearers(e.trigger, std::span(few));
    if (count <= kFewHearers) {
        CallAll(std::span(few, count), e, other, record);
        return;
    }
    std::vector<Component*>& listeners = Buffers().Acquire();
    object.GetContactHearers(e.trigger, listeners);
    CallAll(listeners, e, other, record);
    Buffers().Release();
}

// Calls those hearers of one object in a learnt record (0: the collider's, 1: the body's) that
// hear the event's kind, copied first: a callback may change the records.
template <class Record>
void DeliverLearnt(const SideHearers& learnt, int part, const ContactEvent& e, Collider2D& other,
                   Record& record) {
    const std::uint8_t kind = e.trigger ? kCallsTriggers : kCallsCollisions;
    Component* hearers[SideHearers::kMax];
    std::size_t count = 0;
    const std::size_t first = part == 0 ? 0 : learnt.counts[0];
    for (std::size_t i = first; i < first + learnt.counts[part]; ++i) {
        if ((learnt.hooks[i] & kind) != 0) {
            hearers[count++] = learnt.hearers[i];
        }
    }
    CallAll(std::span(hearers, count), e, other, record);
}

// One collider's side of an event, as the event names it.
struct Side {
    ObjectId collider;
    ObjectId object;
    ObjectId body;
    std::uint32_t slot;
    bool ownBody;
};

Side SideOf(const ContactEvent& e, bool sideA) {
    return sideA ? Side{e.a, e.objectA, e.bodyA, e.slotA, e.ownBodyA}
                 : Side{e.b, e.objectB, e.bodyB, e.slotB, e.ownBodyB};
}

// The object of the side's body when that is another object than the collider's, else nullptr.
GameObject* OtherBodyObject(const Side& side, const Rigidbody2D* body) {
    if (side.ownBody || body == nullptr || body->GetGameObject().Id() == side.object) {
        return nullptr;
    }
    return &body->GetGameObject();
}

// The object's components that hear contacts now, into `out` from `at` on; returns how many
// there are.
std::size_t Collect(const GameObject& object, SideHearers& out, std::size_t at) {
    if (!HearsNow(object)) {
        return 0;
    }
    const std::size_t count =
        object.GetContactHearers(std::span(out.hearers).subspan(std::min(at, SideHearers::kMax)));
    for (std::size_t i = at; i < std::min(at + count, SideHearers::kMax); ++i) {
        out.hooks[i] = (out.hearers[i]->HearsContacts(false) ? kCallsCollisions : 0) |
                       (out.hearers[i]->HearsContacts(true) ? kCallsTriggers : 0);
    }
    return count;
}

// Learns who hears the side now. A live collider's object lives.
[[gnu::noinline]] void Learn(SideHearers& learnt, const Side& side) {
    learnt = SideHearers{};
    learnt.revision = GameObject::ContactHearingRevision();
    learnt.collider = side.collider;
    learnt.body = side.body;
    const std::size_t first =
        Collect(*static_cast<GameObject*>(Object::Resolve(side.object)), learnt, 0);
    std::size_t second = 0;
    const auto* body = static_cast<const Rigidbody2D*>(Object::Resolve(side.body));
    if (GameObject* bodyObject = OtherBodyObject(side, body)) {
        second = Collect(*bodyObject, learnt, first);
    }
    learnt.tooMany = first + second > SideHearers::kMax;
    if (!learnt.tooMany) {
        learnt.counts[0] = static_cast<std::uint8_t>(first);
        learnt.counts[1] = static_cast<std::uint8_t>(second);
    }
}

// Who hears the side now: its record, learnt again unless it still holds (nullptr for a place
// without a record: the side is delivered from its objects).
inline const SideHearers* HearersNow(ContactHearers& hearers, const Side& side) {
    SideHearers* learnt = hearers.At(side.slot);
    if (learnt != nullptr &&
        !learnt->Holds(GameObject::ContactHearingRevision(), side.collider, side.body)) {
        Learn(*learnt, side);
    }
    return learnt;
}

// Whether a component on the side's objects may hear the event (false: the side can be passed
// over without looking at its objects).
bool SideMayHear(const ContactEvent& e, bool sideA) {
    const std::uint8_t hooks = sideA ? e.hooksA : e.hooksB;
    return e.hooksRevision != GameObject::ContactHooksRevision() ||
           (hooks & (e.trigger ? kCallsTriggers : kCallsCollisions)) != 0;
}

// Delivers the side to its collider's object, then to its body's object when that is another one
// (asked after the first has heard it). `record` gives the collision record (nullptr for
// triggers).
template <class Record>
void DeliverToSideObjects(const ContactEvent& e, bool sideA, Collider2D& other,
                          ContactHearers& hearers, Record& record) {
    const Side side = SideOf(e, sideA);
    const SideHearers* learnt = HearersNow(hearers, side);
    if (learnt == nullptr || learnt->tooMany) {
        DeliverToObject(*static_cast<GameObject*>(Object::Resolve(side.object)), e, other, record);
    } else {
        DeliverLearnt(*learnt, 0, e, other, record);
    }
    if (side.ownBody) {
        return;  // the body sits on the collider's object, which has heard it
    }
    const auto* body = static_cast<const Rigidbody2D*>(Object::Resolve(side.body));
    if (body == nullptr) {
        return;
    }
    learnt = HearersNow(hearers, side);  // the callbacks may have changed who hears
    if (learnt != nullptr && !learnt->tooMany) {
        DeliverLearnt(*learnt, 1, e, other, record);
    } else if (GameObject* bodyObject = OtherBodyObject(side, body)) {
        DeliverToObject(*bodyObject, e, other, record);
    }
}

// The side's collision record, made from the ids the event carries without looking at the
// colliders: it only names where its points come from (the tracker works them out if a hearer
// reads them), so making it costs a few stores.
Collision2D RecordOf(const ContactEvent& e, bool sideA, ContactTracker& tracker) {
    const Ref<Collider2D> otherCollider = Ref<Collider2D>::FromId(sideA ? e.b : e.a);
    const Ref<Collider2D> ownCollider = Ref<Collider2D>::FromId(sideA ? e.a : e.b);
    const Ref<GameObject> otherObject = Ref<GameObject>::FromId(sideA ? e.objectB : e.objectA);
    if (e.points != ContactEvent::kNoPoints) {
        return Collision2D(otherCollider, ownCollider, otherObject, tracker, e.points, sideA);
    }
    // An exit: no points, and a zero velocity (side b's, like any, is side a's negated).
    const Vector2 none;
    return Collision2D(otherCollider, ownCollider, otherObject, std::span<const ContactPoint2D>(),
                       sideA ? none : -none);
}

void DeliverSide(const ContactEvent& e, bool sideA, Collider2D& other, ContactTracker& tracker,
                 ContactHearers& hearers) {
    if (e.trigger) {
        auto none = []() -> const Collision2D* { return nullptr; };
        DeliverToSideObjects(e, sideA, other, hearers, none);
        return;
    }
    const Collision2D collision = RecordOf(e, sideA, tracker);
    auto record = [&collision]() -> const Collision2D* { return &collision; };
    DeliverToSideObjects(e, sideA, other, hearers, record);
}

}  // namespace

void DeliverContactEvent(const ContactEvent& event, ContactTracker& tracker,
                         ContactHearers& hearers) {
    // Checked once for both sides: a callback on the first side that ends the pair queues its
    // exit, and the second side still hears the enter before it.
    if (!tracker.StillValid(event)) {
        return;
    }
    if (event.phase == ContactPhase::Enter) {
        tracker.MarkAnnounced(event);
    }
    // The ids come from the world's own fixtures: a live object behind one is a collider. Looked
    // up once for both sides: nothing is destroyed before the end of the frame.
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool resolved = false;
    auto live = [&] {
        if (!resolved) {
            resolved = true;
            a = static_cast<Collider2D*>(Object::Resolve(event.a));
            b = static_cast<Collider2D*>(Object::Resolve(event.b));
        }
        return a != nullptr && b != nullptr;
    };
    // The second side is asked after the first has heard it: a callback may have given the second
    // side's object a component that hears it.
    if (SideMayHear(event, true) && live()) {
        DeliverSide(event, true, *b, tracker, hearers);
    }
    if (SideMayHear(event, false) && live()) {
        DeliverSide(event, false, *a, tracker, hearers);
    }
}

}  // namespace engine
