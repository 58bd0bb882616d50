/*
 * Keeps owned objects in a vector of slots where a removal leaves a null hole, and each object
 * stores its own slot number. Take counts the hole and, unless a walk is under way, asks TidySoon
 * to close it now or at the end of the outermost TidyLater batch. Lookups by position squeeze
 * first when no walk forbids it, and otherwise count past the holes. Whatever moves an object
 * between slots must also rewrite its slot number, as Squeeze and Renumber do.
 */
#include "engine/core/ObjectList.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// The lists waiting for the end of the TidyLater batch (one engine, one thread).
struct TidyBatch {
    std::uint32_t depth = 0;
    std::vector<const ObjectList*> waiting;
};

TidyBatch& Batch() {
    static TidyBatch batch;
    return batch;
}

}  // namespace

ObjectList::~ObjectList() {
    Clear();
    if (_waiting != 0) {
        // Leaves the batch: the last waiting list takes this one's place.
        std::vector<const ObjectList*>& waiting = Batch().waiting;
        const ObjectList* last = waiting.back();
        // Keeps each waiting list's stored place equal to its index + 1. If this list is itself
        // the last, both writes change nothing.
        waiting[_waiting - 1] = last;
        last->_waiting = _waiting;
        waiting.pop_back();
    }
}

ObjectList::TidyLater::TidyLater() {
    ++Batch().depth;
}

ObjectList::TidyLater::~TidyLater() {
    TidyBatch& batch = Batch();
    if (--batch.depth != 0) {
        return;
    }
    for (const ObjectList* list : batch.waiting) {
        list->_waiting = 0;
        // A list still being walked is skipped, and the end of its last Walk calls TidySoon again.
        if (list->_walks == 0) {
            list->Tidy();  // (a walk under way tidies when it ends)
        }
    }
    batch.waiting.clear();
}

void ObjectList::TidySoon() const {
    TidyBatch& batch = Batch();
    if (batch.depth == 0) {
        Tidy();
    } else if (_waiting == 0) {
        batch.waiting.push_back(this);
        // Taken after the push, so the first list gets 1 and 0 stays free to mean not waiting.
        _waiting = static_cast<std::uint32_t>(batch.waiting.size());
    }
}

void ObjectList::Clear() {
    for (auto& slot : _slots) {
        slot.reset();
    }
    _slots.clear();
    _holes = 0;
}

GameObject& ObjectList::At(std::size_t index) const {
    assert(index < Count() && "Index out of range");
    if (_holes != 0 && _walks == 0) {
        Squeeze();
    }
    return *_slots[SlotOf(index)];
}

std::size_t ObjectList::IndexOf(const GameObject& object) const {
    if (_holes != 0 && _walks == 0) {
        Squeeze();
    }
    const std::size_t slot = object._slot;
    if (_holes == 0) {
        return slot;
    }
    // During a walk the holes must stay, so the position is the number of objects before the slot:
    // in A, hole, B, object B has slot 2 and position 1.
    return static_cast<std::size_t>(
        std::count_if(_slots.begin(), _slots.begin() + static_cast<std::ptrdiff_t>(slot),
                      [](const auto& p) { return p != nullptr; }));
}

void ObjectList::Add(std::unique_ptr<GameObject> object) {
    object->_slot = static_cast<std::uint32_t>(_slots.size());
    _slots.push_back(std::move(object));
}

std::unique_ptr<GameObject> ObjectList::Take(GameObject& object) {
    assert(object._slot < _slots.size() && _slots[object._slot].get() == &object &&
           "The object is not in this list");
    std::unique_ptr<GameObject> owned = std::move(_slots[object._slot]);
    ++_holes;
    if (_walks == 0) {
        TidySoon();
    }
    return owned;
}

void ObjectList::Move(GameObject& object, std::size_t index) {
    if (_holes != 0 && _walks == 0) {
        Squeeze();
    }
    const std::size_t from = object._slot;
    const std::size_t to = SlotOf(std::min(index, Count() - 1));
    const auto at = [this](std::size_t slot) {
        return _slots.begin() + static_cast<std::ptrdiff_t>(slot);
    };
    if (to > from) {
        // Moving A from slot 0 to 2 in A B C D gives B C A D, so only slots 0 to 2 need new
        // numbers.
        std::rotate(at(from), at(from + 1), at(to + 1));
        Renumber(from, to + 1);
    } else if (to < from) {
        std::rotate(at(to), at(from), at(from + 1));
        Renumber(to, from + 1);
    }
}

void ObjectList::Tidy() const {
    while (!_slots.empty() && _slots.back() == nullptr) {
        _slots.pop_back();
        --_holes;
    }
    // Two holes in four slots stay, but three in five are squeezed out.
    if (_holes * 2 > _slots.size()) {
        Squeeze();
    }
}

void ObjectList::Squeeze() const {
    std::size_t out = 0;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i] != nullptr) {
            if (out != i) {
                _slots[out] = std::move(_slots[i]);
                _slots[out]->_slot = static_cast<std::uint32_t>(out);
            }
            ++out;
        }
    }
    _slots.resize(out);
    _holes = 0;
}

std::size_t ObjectList::SlotOf(std::size_t index) const {
    if (_holes == 0) {
        return index;
    }
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        // The index counts down on objects only, because the null check comes first.
        if (_slots[i] != nullptr && index-- == 0) {
            return i;
        }
    }
    return _slots.size() - 1;
}

void ObjectList::Renumber(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (_slots[i] != nullptr) {
            _slots[i]->_slot = static_cast<std::uint32_t>(i);
        }
    }
}

}  // namespace engine
