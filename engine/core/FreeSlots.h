#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A set of small indices that finds its lowest member quickly: a bit per index, and a bit per 64
// of them telling whether any is set.
class IndexSet {
public:
    bool Empty() const { return _count == 0; }
    bool Contains(std::size_t index) const {
        return index / 64 < _bits.size() && (_bits[index / 64] >> (index % 64) & 1) != 0;
    }
    void Insert(std::size_t index);
    // Takes the lowest index out of the set (which must not be empty) and returns it.
    std::size_t TakeLowest();

private:
    std::vector<std::uint64_t> _bits;
    std::vector<std::uint64_t> _words;  // bit w: _bits[w] != 0
    std::size_t _firstWord = 0;         // the words of _words before this one are 0
    std::size_t _count = 0;
};

// The free slots of a table (object handles, pool blocks), handed out again in the order that
// keeps the table tidy. The few freed last come first: they are likely still in the cache, and a
// frame that destroys and makes a few objects reuses them at once. Then the lowest free slot:
// objects made together get neighbouring slots whatever was freed before, and a walk over them in
// the order they were made walks memory forward. (A plain free list would hand every slot back in
// the order it was freed: after a few rounds of destroying and making many objects, objects made
// together would be strewn over the whole table, a cache miss each.)
class FreeSlots {
public:
    bool Empty() const { return _recentCount == 0 && _rest.Empty(); }
    bool Contains(std::size_t slot) const;
    // A slot given back.
    void Add(std::size_t slot);
    // A slot never used yet (new room of the table): it waits behind the recent ones, in order.
    void AddUnused(std::size_t slot) { _rest.Insert(slot); }
    // Takes a free slot (there must be one).
    std::size_t Take();

private:
    // The last kRecent slots given back, a ring: the newest before _recentEnd, and when the ring
    // is full, the oldest at _recentEnd (it moves to _rest when another comes).
    static constexpr std::size_t kRecent = 32;
    std::size_t _recent[kRecent];
    std::size_t _recentEnd = 0;
    std::size_t _recentCount = 0;
    IndexSet _rest;
};

}  // namespace engine
