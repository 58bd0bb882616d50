#pragma once

#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider3D;

// Finds the overlaps of the enabled 3D colliders after each fixed step and delivers enter, stay and
// exit to both sides of every pair in which at least one is a trigger. Pairs are tested all
// against all: the layer serves a handful of volumes.
class TriggerSystem3D : public EngineSystem {
public:
    void FixedStep(float step) override;

    void Add(Collider3D& collider);
    // Takes the collider out, delivering the exits of its overlaps at once.
    void Remove(Collider3D& collider);

    static bool Overlaps(const Collider3D& a, const Collider3D& b);

private:
    using Pair = std::pair<ObjectId, ObjectId>;

    std::vector<Ref<Collider3D>> _colliders;
    std::vector<Pair> _touching;  // sorted
    std::vector<Pair> _current;   // reused each step
};

}  // namespace engine
