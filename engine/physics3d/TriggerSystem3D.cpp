/*
 * Tests the registered 3D colliders against each other in each fixed step and tells both sides
 * about their overlaps. FixedStep builds a sorted list of id pairs, compares it with the pairs of
 * the step before, and sends exits first, then an enter or a stay for the pairs that touch now.
 * Remove works on the same list of touching pairs and sends a leaving collider's exits without
 * waiting for a step.
 */
#include "engine/physics3d/TriggerSystem3D.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/physics3d/Collider3D.h"

namespace engine {

namespace {

bool SameId(ObjectId a, ObjectId b) {
    return a.index == b.index && a.generation == b.generation;
}

bool Less(const std::pair<ObjectId, ObjectId>& a, const std::pair<ObjectId, ObjectId>& b) {
    auto key = [](const std::pair<ObjectId, ObjectId>& p) {
        return std::make_tuple(p.first.index, p.first.generation, p.second.index,
                               p.second.generation);
    };
    return key(a) < key(b);
}

// The distance-squared from a point to a box (centre, half extents).
float DistanceSquaredToBox(Vector3 p, Vector3 center, Vector3 half) {
    // The distance outside the box along one axis, zero within its span. With centre 0 and half 1,
    // a coordinate of 3 lies 2 outside and adds 4.
    auto axis = [](float v, float c, float h) {
        const float d = std::fabs(v - c) - h;
        return d > 0.0f ? d * d : 0.0f;
    };
    return axis(p.x, center.x, half.x) + axis(p.y, center.y, half.y) + axis(p.z, center.z, half.z);
}

void Deliver(const std::pair<ObjectId, ObjectId>& pair,
             Collider3D::TriggerEvent& (Collider3D::*event)()) {
    // Resolved afresh for each side: a listener may destroy or switch off either collider.
    auto* a = static_cast<Collider3D*>(Object::Resolve(pair.first));
    auto* b = static_cast<Collider3D*>(Object::Resolve(pair.second));
    if (a != nullptr && b != nullptr) {
        (a->*event)().Invoke(*b);
    }
    a = static_cast<Collider3D*>(Object::Resolve(pair.first));
    b = static_cast<Collider3D*>(Object::Resolve(pair.second));
    if (a != nullptr && b != nullptr) {
        (b->*event)().Invoke(*a);
    }
}

}  // namespace

bool TriggerSystem3D::Overlaps(const Collider3D& a, const Collider3D& b) {
    const Vector3 ca = a.WorldCenter();
    const Vector3 cb = b.WorldCenter();
    const Vector3 ha = a.WorldHalfExtents();
    const Vector3 hb = b.WorldHalfExtents();
    const bool sphereA = a.GetKind() == ColliderKind3D::Sphere;
    const bool sphereB = b.GetKind() == ColliderKind3D::Sphere;
    if (sphereA && sphereB) {
        const float r = ha.x + hb.x;
        // Comparing squares avoids a root, and <= counts volumes that just touch as overlapping,
        // as the other cases do.
        return (ca - cb).SqrMagnitude() <= r * r;
    }
    if (sphereA || sphereB) {
        const Vector3 sphere = sphereA ? ca : cb;
        const float radius = sphereA ? ha.x : hb.x;
        return DistanceSquaredToBox(sphere, sphereA ? cb : ca, sphereA ? hb : ha) <=
               radius * radius;
    }
    return std::fabs(ca.x - cb.x) <= ha.x + hb.x && std::fabs(ca.y - cb.y) <= ha.y + hb.y &&
           std::fabs(ca.z - cb.z) <= ha.z + hb.z;
}

void TriggerSystem3D::Add(Collider3D& collider) {
    _colliders.emplace_back(collider);
}

void TriggerSystem3D::Remove(Collider3D& collider) {
    const ObjectId id = collider.Id();
    std::erase_if(_colliders, [&](const Ref<Collider3D>& c) { return SameId(c.Id(), id); });
    // The pairs leave _touching before any exit is sent, and the exits run from a local list, so a
    // Remove called by a listener neither disturbs this loop nor sends the same exit again.
    std::vector<Pair> ended;
    std::erase_if(_touching, [&](const Pair& p) {
        const bool involved = SameId(p.first, id) || SameId(p.second, id);
        if (involved) {
            ended.push_back(p);
        }
        return involved;
    });
    for (const Pair& pair : ended) {
        Deliver(pair, &Collider3D::OnTriggerExitEvent);
    }
}

void TriggerSystem3D::FixedStep(float) {
    if (_colliders.empty() && _touching.empty()) {
        return;
    }
    _current.clear();
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        const Collider3D* a = _colliders[i].Get();
        for (std::size_t j = i + 1; a != nullptr && j < _colliders.size(); ++j) {
            const Collider3D* b = _colliders[j].Get();
            // The trigger flags are read afresh each step, so a touching pair whose last flag is
            // cleared drops out of _current and gets an exit.
            if (b == nullptr || (!a->IsTrigger() && !b->IsTrigger()) || !Overlaps(*a, *b)) {
                continue;
            }
            Pair pair{a->Id(), b->Id()};
            // The smaller id goes first, so a pair compares equal across steps even when the order
            // of _colliders has changed.
            if (Less({pair.second, pair.first}, pair)) {
                std::swap(pair.first, pair.second);
            }
            _current.push_back(pair);
        }
    }
    std::sort(_current.begin(), _current.end(), Less);
    // Exits of pairs that ended, then enters of new ones, then stays.
    const std::vector<Pair> previous = _touching;
    _touching = _current;
    for (const Pair& pair : previous) {
        if (!std::binary_search(_current.begin(), _current.end(), pair, Less)) {
            Deliver(pair, &Collider3D::OnTriggerExitEvent);
        }
    }
    for (const Pair& pair : _touching) {
        // The search needs sorted pairs: previous came from a sorted _current, and Remove only
        // erases from it, which keeps the order.
        const bool wasTouching = std::binary_search(previous.begin(), previous.end(), pair, Less);
        Deliver(pair,
                wasTouching ? &Collider3D::OnTriggerStayEvent : &Collider3D::OnTriggerEnterEvent);
    }
}

}  // namespace engine
