#pragma once

#include <cassert>
#include <concepts>

#include "engine/core/Object.h"

namespace engine {

// A checked handle to an engine object of type T. It reads as empty once the object has been
// destroyed, so components keep Ref<T> to other objects instead of raw pointers.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* object) : _id(object != nullptr ? object->Id() : ObjectId{}) {}  // NOLINT
    Ref(T& object) : _id(object.Id()) {}                                    // NOLINT
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other) : _id(other.Id()) {}  // NOLINT
    // The handle of the object with this id, which the caller knows to be a T (it took the id from
    // one): made without looking at the object.
    static Ref FromId(ObjectId id) {
        Ref ref;
        ref._id = id;
        return ref;
    }

    // The object, or nullptr when it is gone (or the handle was never set).
    T* Get() const { return static_cast<T*>(Object::Resolve(_id)); }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* object = Get();
        assert(object != nullptr &&
               "Check the Ref before use: its object was destroyed or never set");
        return object;
    }
    T& operator*() const { return *operator->(); }

    ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }
    bool operator==(const Ref& other) const { return _id == other._id; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* object) const { return Get() == object; }

private:
    ObjectId _id;
};

}  // namespace engine
