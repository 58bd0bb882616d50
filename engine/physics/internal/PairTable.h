#pragma once

// Engine internal: an open-addressing hash table (linear probing, backward-shift erase) from a
// pair of packed object ids to a value. Every step looks up each touching pair a few times, so
// the entries live in one array instead of one node each. It only grows: a steady world
// allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct PairKey {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;
    bool operator==(const PairKey&) const = default;
};

template <class Value>
class PairTable {
public:
    Value* Find(const PairKey& key) {
        if (_count == 0) {
            return nullptr;
        }
        for (std::size_t i = Home(key);; i = Next(i)) {
            Entry& e = _entries[i];
            if (!e.used) {
                return nullptr;
            }
            if (e.key == key) {
                return &e.value;
            }
        }
    }
    const Value* Find(const PairKey& key) const { return const_cast<PairTable*>(this)->Find(key); }
    bool Contains(const PairKey& key) const { return Find(key) != nullptr; }

    // `key` must not be in the table yet.
    Value& Insert(const PairKey& key, const Value& value) {
        if ((_count + 1) * 2 > _entries.size()) {
            Grow();
        }
        std::size_t i = Home(key);
        while (_entries[i].used) {
            i = Next(i);
        }
        _entries[i] = Entry{key, value, true};
        ++_count;
        return _entries[i].value;
    }

    void Erase(const PairKey& key) {
        if (_count == 0) {
            return;
        }
        std::size_t hole = Home(key);
        while (_entries[hole].used && !(_entries[hole].key == key)) {
            hole = Next(hole);
        }
        if (!_entries[hole].used) {
            return;
        }
        _entries[hole].used = false;
        --_count;
        // Pull back the entries of the run after the hole that may not stay behind it.
        for (std::size_t j = Next(hole); _entries[j].used; j = Next(j)) {
            const std::size_t home = Home(_entries[j].key);
            const bool staysPut =
                hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
            if (!staysPut) {
                _entries[hole] = _entries[j];
                _entries[j].used = false;
                hole = j;
            }
        }
    }

    // Calls visit(key, value) for every entry; the table must not change meanwhile.
    template <class F>
    void ForEach(F&& visit) const {
        for (const Entry& e : _entries) {
            if (e.used) {
                visit(e.key, e.value);
            }
        }
    }

    std::size_t Size() const { return _count; }

private:
    struct Entry {
        PairKey key;
        Value value{};
        bool used = false;
    };

    std::size_t Home(const PairKey& key) const {
        std::uint64_t h = key.lo * 0x9E3779B97F4A7C15ull + key.hi;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return static_cast<std::size_t>(h) & (_entries.size() - 1);
    }
    std::size_t Next(std::size_t i) const { return (i + 1) & (_entries.size() - 1); }

    void Grow() {
        std::vector<Entry> old(_entries.empty() ? 64 : _entries.size() * 2);
        old.swap(_entries);
        _count = 0;
        for (const Entry& e : old) {
            if (e.used) {
                Insert(e.key, e.value);
            }
        }
    }

    std::vector<Entry> _entries;
    std::size_t _count = 0;
};

}  // namespace engine
