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

// `record` gives the collision record (nullptr for triggers).
template <class Record>
void DeliverToObject(GameObject& object, const ContactEvent& e, Collider2D& other, Record& record) {
    // Inactive objects hear nothing, and neither do objects being destroyed nor the objects of a
    // scene being unloaded (their colliders leaving one after another are not news to them).
    if (object.GetContactHooks() == 0 || !object.IsActiveInHierarchy() ||
        object.IsDestroyQueued() ||
        (object.GetScene() != nullptr && object.GetScene()->IsUnloading())) {
        return;
    }
    // Those that hear it now: a callback may add components or destroy them. The few an object
    // usually has are kept on the stack, more in the buffer of this nesting level.
    const std::string_view hook = HookName(e.phase, e.trigger);
    auto callAll = [&](std::span<Component* const> listeners) {
        for (Component* c : listeners) {
            const Collision2D* collision = record();
            CallGuarded(*c, hook, [&] { Call(*c, e.phase, other, collision); });
        }
    };
    Component* few[kFewHearers];
    const std::size_t count = object.GetContactHearers(e.trigger, std::span(few));
    if (count <= kFewHearers) {
        callAll(std::span(few, count));
        return;
    }
    std::vector<Component*>& listeners = Buffers().Acquire();
    object.GetContactHearers(e.trigger, listeners);
    callAll(listeners);
    Buffers().Release();
}

// Whether a component on the side's objects may hear the event (false: the side can be passed
// over without looking at its objects).
bool SideMayHear(const ContactEvent& e, bool sideA) {
    const std::uint8_t hooks = sideA ? e.hooksA : e.hooksB;
    return e.hooksRevision != GameObject::ContactHooksRevision() ||
           (hooks & (e.trigger ? kCallsTriggers : kCallsCollisions)) != 0;
}

// Delivers the side to its collider's object, and to its body's object when that is another one.
// `record` gives the collision record (nullptr for triggers).
template <class Record>
void DeliverToSideObjects(const ContactEvent& e, bool sideA, Collider2D& other, Record& record) {
    // A live collider's object lives.
    GameObject& object = *static_cast<GameObject*>(Object::Resolve(sideA ? e.objectA : e.objectB));
    DeliverToObject(object, e, other, record);
    if (sideA ? e.ownBodyA : e.ownBodyB) {
        return;  // the body sits on the collider's object, which has heard it
    }
    auto* body = static_cast<Rigidbody2D*>(Object::Resolve(sideA ? e.bodyA : e.bodyB));
    if (body != nullptr && &body->GetGameObject() != &object) {
        DeliverToObject(body->GetGameObject(), e, other, record);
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

void DeliverSide(const ContactEvent& e, bool sideA, Collider2D& other, ContactTracker& tracker) {
    if (e.trigger) {
        auto none = []() -> const Collision2D* { return nullptr; };
        DeliverToSideObjects(e, sideA, other, none);
        return;
    }
    const Collision2D collision = RecordOf(e, sideA, tracker);
    auto record = [&collision]() -> const Collision2D* { return &collision; };
    DeliverToSideObjects(e, sideA, other, record);
}

}  // namespace

void DeliverContactEvent(const ContactEvent& event, ContactTracker& tracker) {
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
        DeliverSide(event, true, *b, tracker);
    }
    if (SideMayHear(event, false) && live()) {
        DeliverSide(event, false, *a, tracker);
    }
}

}  // namespace engine
