/*
 * Tracks free slots in two stages: a small ring returns the newest first, and slots pushed out of
 * it wait in a two-level bit set that yields the lowest.
 */
#include "engine/core/FreeSlots.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace engine {
namespace {

constexpr std::uint64_t Bit(std::size_t index) {
    return std::uint64_t{1} << (index % 64);
}

}  // namespace

void IndexSet::Insert(std::size_t index) {
    const std::size_t w = index / 64;
    if (w >= _bits.size()) {
        _bits.resize(std::max(w + 1, _bits.size() * 2), 0);
        _words.resize((_bits.size() + 63) / 64, 0);
    }
    if ((_bits[w] & Bit(index)) != 0) {
        return;
    }
    // Index 130 sets bit 2 of _bits[2], and then bit 2 of _words[0] to show that _bits[2] is not
    // empty.
    _bits[w] |= Bit(index);
    _words[w / 64] |= Bit(w);
    _firstWord = std::min(_firstWord, w / 64);
    ++_count;
}

std::size_t IndexSet::TakeLowest() {
    assert(_count != 0 && "The set is empty");
    // Ends because a non-empty set has a non-zero word, and Insert moves _firstWord back whenever
    // a lower one fills.
    while (_words[_firstWord] == 0) {
        ++_firstWord;
    }
    const std::size_t w =
        _firstWord * 64 + static_cast<std::size_t>(std::countr_zero(_words[_firstWord]));
    const std::size_t index = w * 64 + static_cast<std::size_t>(std::countr_zero(_bits[w]));
    // Clears just the lowest set bit: 1100 in binary becomes 1000.
    _bits[w] &= _bits[w] - 1;
    if (_bits[w] == 0) {
        _words[_firstWord] &= ~Bit(w);
    }
    --_count;
    return index;
}

bool FreeSlots::Contains(std::size_t slot) const {
    for (std::size_t k = 1; k <= _recentCount; ++k) {
        if (_recent[(_recentEnd + kRecent - k) % kRecent] == slot) {
            return true;
        }
    }
    return _rest.Contains(slot);
}

void FreeSlots::Add(std::size_t slot) {
    if (_recentCount == kRecent) {
        // In a full ring _recentEnd is the oldest slot, saved here before it is overwritten.
        _rest.Insert(_recent[_recentEnd]);
    } else {
        ++_recentCount;
    }
    _recent[_recentEnd] = slot;
    _recentEnd = (_recentEnd + 1) % kRecent;
}

std::size_t FreeSlots::Take() {
    if (_recentCount == 0) {
        return _rest.TakeLowest();
    }
    --_recentCount;
    _recentEnd = (_recentEnd + kRecent - 1) % kRecent;
    return _recent[_recentEnd];
}

}  // namespace engine
