#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/text/ChangeCounter.h"
#include "engine/text/Errors.h"
#include "engine/text/HashPrimes.h"
#include "engine/text/SameValue.h"

namespace engine {

// A key-value table that behaves like the platform's generic dictionary as far as its stored form
// and its enumeration order show: entries live in slots in insertion order; a removal frees its
// slot, and the next addition takes the most recently freed slot (add 1, 2, 3, remove 2, add 4
// enumerates 1, 4, 3). `HashSize` is the bucket count: 0 until the first addition, then 3, and
// the prime at least twice the old size whenever the slots are full (7, 17, 37, 89, 197, ...).
// `Version` counts changes (additions, replacements, removals, a clear of a non-empty table).
// Keys and values are compared as the platform compares them (SameValue: one NaN key at most).
template <class K, class V>
class Dictionary {
public:
    using Pair = std::pair<K, V>;

    Dictionary() = default;

    int Count() const { return static_cast<int>(_index.size()); }
    int HashSize() const { return _hashSize; }
    int Version() const { return _version; }

    // Adds a new key; raises std::invalid_argument when the key is already there.
    void Add(const K& key, V value) {
        if (_index.contains(key)) {
            throw std::invalid_argument("An item with the same key has already been added.");
        }
        Insert(key, std::move(value));
    }
    // Adds or replaces.
    void Set(const K& key, V value) {
        const auto it = _index.find(key);
        if (it != _index.end()) {
            _slots[it->second].pair.second = std::move(value);
            _version = NextChangeCount(_version);
            return;
        }
        Insert(key, std::move(value));
    }
    bool Remove(const K& key) {
        const auto it = _index.find(key);
        if (it == _index.end()) {
            return false;
        }
        Slot& slot = _slots[it->second];
        slot.used = false;
        slot.pair = Pair{};
        slot.nextFree = _freeList;
        _freeList = static_cast<int>(it->second);
        _index.erase(it);
        _version = NextChangeCount(_version);
        return true;
    }
    void Clear() {
        if (_slots.empty()) {
            return;
        }
        _slots.clear();
        _index.clear();
        _freeList = -1;
        _version = NextChangeCount(_version);
    }

    bool ContainsKey(const K& key) const { return _index.contains(key); }
    const V* Find(const K& key) const {
        const auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_slots[it->second].pair.second;
    }
    const V& At(const K& key) const {
        const V* value = Find(key);
        if (value == nullptr) {
            throw KeyNotFoundError("The given key was not present in the dictionary.");
        }
        return *value;
    }

    // The pairs in enumeration order.
    std::vector<Pair> Pairs() const {
        std::vector<Pair> result;
        result.reserve(_index.size());
        for (const Slot& slot : _slots) {
            if (slot.used) {
                result.push_back(slot.pair);
            }
        }
        return result;
    }

    // A dictionary as stored: version and bucket count as written, the pairs added in order.
    // Raises SerializationError for a repeated key.
    static Dictionary FromStored(int version, int hashSize, const std::vector<Pair>& pairs) {
        Dictionary d;
        d._hashSize = hashSize;
        for (const Pair& p : pairs) {
            if (d._index.contains(p.first)) {
                throw SerializationError("The stored dictionary holds the same key twice.");
            }
            d.Insert(p.first, p.second);
        }
        d._version = version;
        return d;
    }

    // Compares the contents (not the order, version or bucket count).
    friend bool operator==(const Dictionary& a, const Dictionary& b) {
        if (a.Count() != b.Count()) {
            return false;
        }
        for (const auto& [key, slot] : a._index) {
            const V* other = b.Find(key);
            if (other == nullptr || !SameValue(*other, a._slots[slot].pair.second)) {
                return false;
            }
        }
        return true;
    }

private:
    struct Slot {
        Pair pair;
        bool used = false;
        int nextFree = -1;
    };

    void Insert(const K& key, V value) {
        if (_hashSize == 0) {
            _hashSize = HashPrimeAtLeast(0);
        }
        std::size_t slot = 0;
        if (_freeList >= 0) {
            slot = static_cast<std::size_t>(_freeList);
            _freeList = _slots[slot].nextFree;
        } else {
            if (static_cast<int>(_slots.size()) >= _hashSize) {
                _hashSize = ExpandHashPrime(static_cast<int>(_slots.size()));
            }
            slot = _slots.size();
            _slots.emplace_back();
        }
        _slots[slot] = Slot{Pair{key, std::move(value)}, true, -1};
        _index.emplace(key, slot);
        _version = NextChangeCount(_version);
    }

    std::vector<Slot> _slots;  // used and freed slots, in slot order
    std::unordered_map<K, std::size_t, SameValueHash, SameValueEqual> _index;
    int _freeList = -1;
    int _hashSize = 0;
    int _version = 0;
};

using IntIntDictionary = Dictionary<std::int32_t, std::int32_t>;
using StringStringDictionary = Dictionary<std::string, std::string>;

}  // namespace engine
