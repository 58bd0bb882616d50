#pragma once

// Engine internal: what contact delivery learnt of the components that hear each collider.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;

// The components that hear contacts on one collider's side, in the order they are called: those
// on the collider's object, then those on the object of the body it moves with (when that is
// another object), each with the kinds it hears (kCallsCollisions, kCallsTriggers). Learnt at a
// delivery, it holds while GameObject::ContactHearingRevision() stays `revision` and the side is
// still that collider moving with that body, so that a steady step reads one record per side
// instead of its objects. Whether the body still lives is the deliverer's to check.
struct alignas(64) SideHearers {
    static constexpr std::size_t kMax = 4;

    std::uint64_t revision = 0;  // 0: never learnt
    ObjectId collider;
    ObjectId body;
    std::uint8_t counts[2] = {0, 0};  // on the collider's object, on the body's object
    bool tooMany = false;             // more than kMax: delivered from the objects themselves
    std::uint8_t hooks[kMax] = {};
    std::array<Component*, kMax> hearers = {};

    bool Holds(std::uint64_t now, ObjectId of, ObjectId movingWith) const {
        return revision == now && collider == of && body == movingWith;
    }
};

// The records by collider place, made when a collider takes a place so that delivering never
// allocates.
class ContactHearers {
public:
    void Join(std::uint32_t slot) {
        if (slot >= _sides.size()) {
            _sides.resize(slot + 1);
        }
    }
    // The record of the collider in place `slot` (nullptr for a place no collider took).
    SideHearers* At(std::uint32_t slot) { return slot < _sides.size() ? &_sides[slot] : nullptr; }

private:
    std::vector<SideHearers> _sides;  // by place
};

}  // namespace engine
