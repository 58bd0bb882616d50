#pragma once

#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectList.h"
#include "engine/core/SmallVector.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A node of the scene tree: a name, a tag, an active flag, a Transform (always its first
// component) and further components. Objects are owned by their parent, root objects by their
// scene. Destroy() only marks; the end of the frame removes marked objects.
class GameObject : public Object {
public:
    // Makes an object under `parent`, or at the root of the scene being built / the active scene.
    // TTransform is Transform, or RectTransform for UI objects.
    template <class TTransform = Transform>
    static GameObject& Create(std::string name, Transform* parent = nullptr) {
        static_assert(std::is_base_of_v<Transform, TTransform>);
        return Create(std::move(name), parent, std::make_unique<TTransform>());
    }
    static GameObject& Create(std::string name, Transform* parent,
                              std::unique_ptr<Transform> transform);

    ~GameObject() override;

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    Transform& GetTransform() const { return static_cast<Transform&>(*_components[0]); }
    Scene* GetScene() const { return _scene; }

    bool GetActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(!std::is_base_of_v<Transform, T>, "An object has exactly one Transform");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), CallbacksOf<T>());
        return ref;
    }

    // The first component of type T on this object (enabled or not), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyQueued) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyQueued) {
                out.push_back(t);
            }
        }
        return out;
    }
    // The same into `out` (cleared first), so that engine systems on hot paths reuse one buffer.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyQueued) {
                out.push_back(t);
            }
        }
    }
    // On this object or its nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->_parent) {
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    // On this object or a descendant, depth first in sibling order; inactive ones only on request.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const GameObject& o) {
            for (T* t : o.GetComponents<T>()) {
                out.push_back(t);
            }
            return true;
        });
        return out;
    }

    // Visits this object and its descendants depth first; the visitor returns false to stop.
    template <class F>
    bool VisitTree(bool includeInactive, F&& visit) const {
        return Visit(*this, includeInactive, visit);
    }
    template <class F>
    bool VisitTree(bool includeInactive, F&& visit) {
        return Visit(*this, includeInactive, visit);
    }

    bool IsDestroyQueued() const { return _destroyQueued; }

    // The components that hear collisions (or, for `trigger`, triggers), in component order,
    // enabled or not, into `out` (cleared first). The object keeps a list of the components whose
    // types have contact hooks as components come and go, so this looks at no other component.
    void GetContactHearers(bool trigger, std::vector<Component*>& out) const {
        out.clear();
        for (Component* c : _contactHearers) {
            if (c->HearsContacts(trigger) && !c->_destroyQueued) {
                out.push_back(c);
            }
        }
    }
    // The same into `out` as far as it goes; returns how many hear it (when that is more than
    // out.size(), `out` holds the first of them).
    std::size_t GetContactHearers(bool trigger, std::span<Component*> out) const {
        std::size_t count = 0;
        for (Component* c : _contactHearers) {
            if (c->HearsContacts(trigger) && !c->_destroyQueued) {
                if (count < out.size()) {
                    out[count] = c;
                }
                ++count;
            }
        }
        return count;
    }
    // The same for the components that hear either kind.
    std::size_t GetContactHearers(std::span<Component*> out) const {
        std::size_t count = 0;
        for (Component* c : _contactHearers) {
            if (!c->_destroyQueued) {
                if (count < out.size()) {
                    out[count] = c;
                }
                ++count;
            }
        }
        return count;
    }
    // The contact hooks (kCallsCollisions, kCallsTriggers) of the components on this object; one
    // being destroyed counts until it is gone.
    std::uint8_t GetContactHooks() const { return _contactHooks; }
    // Grows whenever a component with contact hooks joins or leaves any object, so that what a
    // system learnt of objects' contact hooks holds while it stays the same.
    static std::uint64_t ContactHooksRevision() { return _contactHooksRevision; }
    // Grows whenever the components a contact reaches may have changed: with
    // ContactHooksRevision, and whenever a component with contact hooks is queued for destruction
    // or freed, an object with contact hooks becomes active or inactive in the hierarchy, is
    // queued for destruction or moves to another scene, and when a scene starts unloading. What a
    // system learnt of objects' hearers (GetContactHearers) holds while it stays the same.
    static std::uint64_t ContactHearingRevision() { return _contactHearingRevision; }

private:
    friend class Transform;
    friend class Scene;
    friend class Component;
    friend class Lifecycle;
    friend class SceneLoader;
    friend class ObjectList;
    friend void Destroy(GameObject& object);
    friend void Destroy(Component& component);

    GameObject(std::string name, std::unique_ptr<Transform> transform);

    // Whether a hook named through a derived type is another function than the base's.
    template <auto Derived, auto Base>
    static constexpr bool Overrides() {
        return !std::is_same_v<decltype(Derived), decltype(Base)>;
    }
    template <class T>
    static constexpr std::uint8_t CallbacksOf() {
        std::uint8_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate),
                                      decltype(&Component::FixedUpdate)>) {
            mask |= kCallsFixedUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) {
            mask |= kCallsUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) {
            mask |= kCallsLateUpdate;
        }
        if constexpr (Overrides<&T::OnCollisionEnter2D, &Component::OnCollisionEnter2D>() ||
                      Overrides<&T::OnCollisionStay2D, &Component::OnCollisionStay2D>() ||
                      Overrides<&T::OnCollisionExit2D, &Component::OnCollisionExit2D>()) {
            mask |= kCallsCollisions;
        }
        if constexpr (Overrides<&T::OnTriggerEnter2D, &Component::OnTriggerEnter2D>() ||
                      Overrides<&T::OnTriggerStay2D, &Component::OnTriggerStay2D>() ||
                      Overrides<&T::OnTriggerExit2D, &Component::OnTriggerExit2D>()) {
            mask |= kCallsTriggers;
        }
        return mask;
    }

    template <class Self, class F>
    static bool Visit(Self& self, bool includeInactive, F& visit) {
        if (!includeInactive && !self._activeInHierarchy) {
            return true;
        }
        if (!visit(self)) {
            return false;
        }
        // A visitor (or a hook it calls) may add children or move them away: the walk holds the
        // slots still and skips the holes.
        return self._children.Each([&](GameObject& child) {
            return Visit(static_cast<Self&>(child), includeInactive, visit);
        });
    }

    static void NoteContactHooksChanged() {
        ++_contactHooksRevision;
        ++_contactHearingRevision;
    }
    static void NoteContactHearingChanged() { ++_contactHearingRevision; }
    // For a change to this object's state that its hearers depend on.
    void NoteHearingChangedIfHeard() const {
        if (_contactHooks != 0) {
            NoteContactHearingChanged();
        }
    }

    void Attach(std::unique_ptr<Component> component, std::uint8_t callbacks);
    // Takes a component that is being removed off the list of contact hearers.
    void ForgetContactHearer(const Component& component);
    void SetScene(Scene* scene);
    void UpdateActiveInHierarchy(bool parentActive);
    // Owning list this object lives in (its parent's children, or its scene's roots).
    ObjectList& OwnerList() const;

    // What the lifecycle reads comes first, on the cache line of the id; the names last.
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyQueued = false;
    bool _inBuild = false;  // made inside a lifecycle batch that has not ended yet
    // Read whenever the object changes state (see NoteHearingChangedIfHeard).
    std::uint8_t _contactHooks = 0;
    std::uint32_t _slot = 0;  // in OwnerList()
    Scene* _scene = nullptr;
    GameObject* _parent = nullptr;
    SmallVector<std::unique_ptr<Component>, 4> _components;  // [0] is the transform
    ObjectList _children;
    std::vector<Component*> _contactHearers;  // those of _components with contact hooks
    std::string _name;
    std::string _tag = "Untagged";

    static inline std::uint64_t _contactHooksRevision = 1;
    static inline std::uint64_t _contactHearingRevision = 1;
};

// Marks the object (with its children) or the single component for destruction at the end of the
// frame. Destroying twice is harmless. The Transform cannot be destroyed on its own.
void Destroy(GameObject& object);
void Destroy(Component& component);

}  // namespace engine
