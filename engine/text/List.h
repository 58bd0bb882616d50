#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/text/ChangeCounter.h"
#include "engine/text/Errors.h"
#include "engine/text/SameValue.h"

namespace engine {

// A growable list that behaves like the platform's generic list, as far as its stored form shows:
// a backing array whose length is the capacity (0 for a new list, then 4 on the first add, then
// doubling), the element count, and a change counter (`Version`) raised by every add, removal,
// replacement and clear. A list made from existing values has capacity equal to their count and
// version 0. Slots past the count hold the default value. Elements are compared as the platform
// compares them (SameValue: a NaN equals a NaN).
template <class T>
class List {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    // const T& for most types; a plain bool for List<bool>, whose storage packs the bits.
    using const_reference = typename std::vector<T>::const_reference;

    List() = default;
    List(std::initializer_list<T> values)
        : _items(values), _size(static_cast<int>(values.size())) {}
    explicit List(std::vector<T> values)
        : _items(std::move(values)), _size(static_cast<int>(_items.size())) {}

    // A list exactly as stored: the backing array (capacity slots), the count and the version.
    // The caller guarantees 0 <= size <= items.size().
    static List FromStored(std::vector<T> items, int size, int version) {
        List list;
        list._items = std::move(items);
        list._size = size;
        list._version = version;
        std::fill(list._items.begin() + size, list._items.end(), T{});
        return list;
    }

    int Count() const { return _size; }
    int Capacity() const { return static_cast<int>(_items.size()); }
    int Version() const { return _version; }
    // The whole backing array, slots past Count() included.
    const std::vector<T>& Items() const { return _items; }

    const_reference operator[](int index) const {
        CheckIndex(index);
        return _items[static_cast<std::size_t>(index)];
    }
    void Set(int index, T value) {
        CheckIndex(index);
        _items[static_cast<std::size_t>(index)] = std::move(value);
        _version = NextChangeCount(_version);
    }

    void Add(T value) {
        if (_size == Capacity()) {
            Grow(_size + 1);
        }
        _items[static_cast<std::size_t>(_size)] = std::move(value);
        ++_size;
        _version = NextChangeCount(_version);
    }
    void Insert(int index, T value) {
        if (index < 0 || index > _size) {
            throw IndexOutOfRangeError("Index must be within the bounds of the List.");
        }
        if (_size == Capacity()) {
            Grow(_size + 1);
        }
        std::move_backward(begin() + index, end(), end() + 1);
        _items[static_cast<std::size_t>(index)] = std::move(value);
        ++_size;
        _version = NextChangeCount(_version);
    }
    void RemoveAt(int index) {
        CheckIndex(index);
        std::move(begin() + index + 1, end(), begin() + index);
        --_size;
        _items[static_cast<std::size_t>(_size)] = T{};
        _version = NextChangeCount(_version);
    }
    bool Remove(const T& value) {
        const int index = IndexOf(value);
        if (index < 0) {
            return false;
        }
        RemoveAt(index);
        return true;
    }
    void Clear() {
        std::fill(_items.begin(), _items.begin() + _size, T{});
        _size = 0;
        _version = NextChangeCount(_version);
    }
    int IndexOf(const T& value) const {
        const auto it =
            std::find_if(begin(), end(), [&](const T& item) { return SameValue(item, value); });
        return it == end() ? -1 : static_cast<int>(it - begin());
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }

    iterator begin() { return _items.begin(); }
    iterator end() { return _items.begin() + _size; }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.begin() + _size; }

    // Compares the elements only (not capacity or version).
    friend bool operator==(const List& a, const List& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameValueEqual{});
    }

private:
    void CheckIndex(int index) const {
        if (index < 0 || index >= _size) {
            throw IndexOutOfRangeError(
                "Index was out of range. Must be non-negative and less than the size of the "
                "collection.");
        }
    }
    void Grow(int minimum) {
        int capacity = _items.empty() ? 4 : Capacity() * 2;
        if (capacity < minimum) {
            capacity = minimum;
        }
        _items.resize(static_cast<std::size_t>(capacity));
    }

    std::vector<T> _items;
    int _size = 0;
    int _version = 0;
};

using IntList = List<std::int32_t>;

}  // namespace engine
