#pragma once

#include <concepts>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

// A reusable object tree (a dialog, a list item, a stage), made by a builder. Instantiating runs
// the builder under a parent as one batch: the objects get Awake and OnEnable only after the whole
// tree (and the references inside it) has been made. The result is the root's component of type T.
template <class T>
class Template {
public:
    using Builder = std::function<T*(Transform* parent)>;

    Template() = default;
    explicit Template(Builder builder) : _builder(std::move(builder)) {}
    template <class U>
    requires std::derived_from<U, T> Template(
        const Template<U>& other)  // NOLINT: a template of a derived type is one of the base
        : _builder(other.Empty() ? Builder{} : Builder([other](Transform* parent) -> T* {
              return other.Instantiate(parent);
          })) {}

    bool Empty() const { return !_builder; }
    explicit operator bool() const { return !Empty(); }

    T* Instantiate(Transform* parent) const {
        if (!_builder) {
            return nullptr;
        }
        LifecycleBatch batch;
        return _builder(parent);
    }

private:
    Builder _builder;
};

}  // namespace engine
