#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

// The owning, ordered list of an object's children or a scene's roots. Each object knows its slot,
// so taking one out costs O(1) however long the list is: it leaves a hole, and the holes are
// squeezed out (in order) once they are half the list, or before a lookup by position.
// Nothing moves while a walk of the list is under way (see Walk): a hook called during the walk may
// take objects out or add them, and the walk still meets every object once, in order. Squeezing
// changes no object's place in the order, so lookups and walks are const.
class ObjectList {
public:
    ObjectList() = default;
    ~ObjectList();  // frees the objects first to last
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    std::size_t Count() const { return _slots.size() - _holes; }
    bool Empty() const { return Count() == 0; }
    // The object at `index` in order (index < Count()).
    GameObject& At(std::size_t index) const;
    // The position of `object` (which is in this list) in order.
    std::size_t IndexOf(const GameObject& object) const;

    // Adds `object` at the end.
    void Add(std::unique_ptr<GameObject> object);
    // Takes `object` (which is in this list) out and hands it back.
    std::unique_ptr<GameObject> Take(GameObject& object);
    // Moves `object` (which is in this list) to `index` in order (clamped to the last place).
    void Move(GameObject& object, std::size_t index);
    // Frees every object, first to last.
    void Clear();

    // The raw slots, holes included (nullptr), for walks by index: hold a Walk while reading them.
    std::size_t SlotCount() const { return _slots.size(); }
    GameObject* Slot(std::size_t slot) const { return _slots[slot].get(); }

    // Keeps the slots where they are while it lives (walks nest).
    class Walk {
    public:
        explicit Walk(const ObjectList& list) : _list(list) { ++_list._walks; }
        ~Walk() {
            if (--_list._walks == 0 && _list._holes != 0) {
                _list.TidySoon();
            }
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        const ObjectList& _list;
    };

    // While one lives, lists that lose objects close their holes when it ends (each once), not as
    // they go: a batch of removals, such as the end of a frame's destruction, then renumbers the
    // objects left in a list at most once instead of at every halving, and a list that is emptied
    // renumbers none. Batches nest.
    class TidyLater {
    public:
        TidyLater();
        ~TidyLater();
        TidyLater(const TidyLater&) = delete;
        TidyLater& operator=(const TidyLater&) = delete;
    };

    // Visits the objects in order (holes skipped) while holding a Walk; `visit` returns false to
    // stop, and then so does this.
    template <class F>
    bool Each(F&& visit) const {
        const Walk walk(*this);
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            if (GameObject* object = _slots[i].get(); object != nullptr && !visit(*object)) {
                return false;
            }
        }
        return true;
    }

private:
    // Drops trailing holes, and squeezes out the rest once they are half the list (squeezing
    // renumbers every object after the first hole, so it is kept rare).
    void Tidy() const;
    // Tidies now, or at the end of the TidyLater batch under way.
    void TidySoon() const;
    void Squeeze() const;
    // The slot of the object at `index` in order.
    std::size_t SlotOf(std::size_t index) const;
    void Renumber(std::size_t from, std::size_t to);

    mutable std::vector<std::unique_ptr<GameObject>> _slots;
    mutable std::size_t _holes = 0;
    mutable std::uint32_t _walks = 0;
    mutable std::uint32_t _waiting = 0;  // place in the TidyLater batch's lists, + 1 (0: none)
};

}  // namespace engine
