#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>

namespace engine {
namespace {

std::uint64_t Packed(ObjectId id) {
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

Vector2 ToVector(const b2Vec2& v) {
    return {v.x, v.y};
}

Vector2 VelocityAt(const b2Body* body, const b2Vec2& point) {
    return ToVector(body->GetLinearVelocityFromWorldPoint(point));
}

bool EventOrder(const ContactEvent& x, const ContactEvent& y) {
    return std::pair(Packed(x.a), Packed(x.b)) < std::pair(Packed(y.a), Packed(y.b));
}

}  // namespace

static_assert(sizeof(std::uintptr_t) >= sizeof(std::uint64_t),
              "Box2D's user data must hold a whole object id (slot and generation)");

std::uintptr_t PackId(ObjectId id) {
    return static_cast<std::uintptr_t>(Packed(id));
}

ObjectId UnpackId(std::uintptr_t packed) {
    const auto value = static_cast<std::uint64_t>(packed);
    return {static_cast<std::uint32_t>(value >> 32), static_cast<std::uint32_t>(value)};
}

ContactTracker::Key ContactTracker::MakeKey(ObjectId a, ObjectId b) {
    return {Packed(a), Packed(b)};
}

ContactEvent ContactTracker::ExitOf(const Pair& pair) {
    ContactEvent e;
    e.phase = ContactPhase::Exit;
    e.trigger = pair.trigger;
    e.a = pair.a;
    e.b = pair.b;
    e.bodyA = pair.bodyA;
    e.bodyB = pair.bodyB;
    return e;
}

void ContactTracker::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ObjectId a = UnpackId(fa->GetUserData().pointer);
    ObjectId b = UnpackId(fb->GetUserData().pointer);
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    if (Packed(b) < Packed(a)) {
        std::swap(a, b);
        std::swap(ba, bb);
    }
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    const b2Vec2 at =
        contact->GetManifold()->pointCount > 0 ? manifold.points[0] : ba->GetWorldCenter();
    _begins.push_back({MakeKey(a, b), VelocityAt(ba, at) - VelocityAt(bb, at)});
}

void ContactTracker::Gather(b2World& world, std::vector<ContactEvent>& events) {
    events.clear();
    ++_stamp;
    for (b2Contact* contact = world.GetContactList(); contact != nullptr;
         contact = contact->GetNext()) {
        if (!contact->IsTouching()) {
            continue;
        }
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        ObjectId a = UnpackId(fa->GetUserData().pointer);
        ObjectId b = UnpackId(fb->GetUserData().pointer);
        if (a == b) {
            continue;
        }
        const bool swapped = Packed(b) < Packed(a);
        if (swapped) {
            std::swap(a, b);
        }
        const bool trigger = fa->IsSensor() || fb->IsSensor();
        const Key key = MakeKey(a, b);
        Pair* pair = _pairs.Find(key);
        if (pair != nullptr && pair->stamp == _stamp) {
            continue;  // another fixture of the same colliders
        }

        ContactEvent e;
        e.trigger = trigger;
        e.a = a;
        e.b = b;
        e.bodyA = UnpackId((swapped ? fb : fa)->GetBody()->GetUserData().pointer);
        e.bodyB = UnpackId((swapped ? fa : fb)->GetBody()->GetUserData().pointer);
        if (!trigger) {
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            const int count =
                std::min(contact->GetManifold()->pointCount, Collision2D::MaxContacts);
            const float sign = swapped ? 1.0f : -1.0f;  // from b towards a
            b2Body* ba = (swapped ? fb : fa)->GetBody();
            b2Body* bb = (swapped ? fa : fb)->GetBody();
            for (int i = 0; i < count; ++i) {
                e.points[i].point = ToVector(manifold.points[i]);
                e.points[i].normal = ToVector(manifold.normal) * sign;
                e.points[i].separation = manifold.separations[i];
            }
            e.pointCount = count;
            const b2Vec2 at = count > 0 ? manifold.points[0] : ba->GetWorldCenter();
            e.relativeVelocity = VelocityAt(ba, at) - VelocityAt(bb, at);
        }

        if (pair != nullptr && pair->trigger != trigger) {
            // The collider switched between trigger and solid while touching.
            events.push_back(ExitOf(*pair));
            _pairs.Erase(key);
            pair = nullptr;
        }
        if (pair == nullptr) {
            for (const Begin& begin : _begins) {
                if (begin.key == key) {
                    e.relativeVelocity = begin.relativeVelocity;
                    break;
                }
            }
            e.phase = ContactPhase::Enter;
            _pairs.Insert(key, Pair{a, b, e.bodyA, e.bodyB, trigger, false, _stamp});
        } else {
            e.phase = ContactPhase::Stay;
            pair->bodyA = e.bodyA;
            pair->bodyB = e.bodyB;
            pair->stamp = _stamp;
        }
        events.push_back(e);
    }
    _begins.clear();

    _exitScratch.clear();
    _pairs.ForEach([&](const Key&, const Pair& p) {
        if (p.stamp != _stamp) {
            _exitScratch.push_back(ExitOf(p));
        }
    });
    for (const ContactEvent& exit : _exitScratch) {
        _pairs.Erase(MakeKey(exit.a, exit.b));
    }
    std::sort(_exitScratch.begin(), _exitScratch.end(), EventOrder);
    events.insert(events.end(), _exitScratch.begin(), _exitScratch.end());
}

void ContactTracker::Forget(ObjectId collider, std::vector<ContactEvent>& exits) {
    exits.clear();
    _forgetScratch.clear();
    _pairs.ForEach([&](const Key& key, const Pair& p) {
        if (p.a == collider || p.b == collider) {
            if (p.announced) {
                exits.push_back(ExitOf(p));
            }
            _forgetScratch.push_back(key);
        }
    });
    for (const Key& key : _forgetScratch) {
        _pairs.Erase(key);
    }
    std::sort(exits.begin(), exits.end(), EventOrder);
    std::erase_if(_begins, [&](const Begin& b) {
        return b.key.lo == Packed(collider) || b.key.hi == Packed(collider);
    });
}

void ContactTracker::MarkAnnounced(ObjectId a, ObjectId b) {
    if (Packed(b) < Packed(a)) {
        std::swap(a, b);
    }
    if (Pair* pair = _pairs.Find(MakeKey(a, b))) {
        pair->announced = true;
    }
}

bool ContactTracker::Touching(ObjectId a, ObjectId b) const {
    if (Packed(b) < Packed(a)) {
        std::swap(a, b);
    }
    return _pairs.Contains(MakeKey(a, b));
}

}  // namespace engine
