#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

// A vector whose first N elements live inside it: a list that is usually short (an object's
// components) costs no allocation of its own and shares its owner's cache lines. Past N the
// elements move to the heap, doubling as they grow. T must be default-constructible and movable;
// the places past the end hold default (moved-from) values. Neither copied nor moved (its
// elements may point into it).
template <class T, std::size_t N>
requires std::default_initializable<T> && std::movable<T>
class SmallVector {
public:
    SmallVector() = default;
    ~SmallVector() {
        if (_items != _inline) {
            delete[] _items;
        }
    }
    SmallVector(const SmallVector&) = delete;
    SmallVector& operator=(const SmallVector&) = delete;

    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    T& operator[](std::size_t i) {
        assert(i < _size);
        return _items[i];
    }
    const T& operator[](std::size_t i) const {
        assert(i < _size);
        return _items[i];
    }
    T* begin() { return _items; }
    T* end() { return _items + _size; }
    const T* begin() const { return _items; }
    const T* end() const { return _items + _size; }
    T& back() { return (*this)[_size - 1]; }

    void push_back(T value) {
        static_assert(N > 0);
        if (_size == _capacity) {
            Grow();
        }
        _items[_size++] = std::move(value);
    }
    void pop_back() {
        assert(_size > 0);
        _items[--_size] = T{};
    }
    // Removes the element at `at`, keeping the order of the rest.
    void erase(T* at) {
        assert(at >= begin() && at < end());
        std::move(at + 1, end(), at);
        pop_back();
    }

private:
    void Grow() {
        T* grown = new T[_capacity * 2];
        std::move(begin(), end(), grown);
        if (_items != _inline) {
            delete[] _items;
        }
        _items = grown;
        _capacity *= 2;
    }

    T _inline[N];
    T* _items = _inline;  // _inline, or an array of _capacity on the heap
    std::uint32_t _size = 0;
    std::uint32_t _capacity = N;
};

}  // namespace engine
