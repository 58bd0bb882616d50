/*
 * Builds the object tree and keeps what is derived from it in step: scene, active state and the
 * list of contact hearers. Create and Attach first link the new piece to its owner and then tell
 * the lifecycle, so whatever that calls finds the tree complete. SetActive decides whether the
 * state in the hierarchy changes and leaves the walk over the tree to the lifecycle.
 */
#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

constexpr std::uint8_t kContactHooks = kCallsCollisions | kCallsTriggers;

}  // namespace

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform)
    : _name(std::move(name)) {
    // The transform does not pass through Attach: it takes index 0, where GetTransform looks, and
    // its callback mask stays empty.
    transform->_gameObject = this;
    transform->_awoken = true;
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, then components in reverse order (the transform last).
    _children.Clear();
    // Removed one at a time from the back, so a component being destroyed can still reach the
    // transform.
    while (!_components.empty()) {
        _components.pop_back();
    }
}

GameObject& GameObject::Create(std::string name, Transform* parent,
                               std::unique_ptr<Transform> transform) {
    Engine& engine = Engine::Current();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), std::move(transform)));
    GameObject& object = *owned;
    if (parent != nullptr) {
        GameObject& p = parent->GetGameObject();
        object._parent = &p;
        object._scene = p._scene;
        // A new object has _activeSelf true, so its state in the hierarchy is simply its parent's.
        object._activeInHierarchy = p._activeInHierarchy;
        p._children.Add(std::move(owned));
    } else {
        Scene* scene = SceneManager::GetActiveScene();
        object._scene = scene;
        object._activeInHierarchy = true;
        scene->_roots.Add(std::move(owned));
    }
    engine.GetLifecycle().OnObjectCreated(object);
    return object;
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t callbacks) {
    assert(!_destroyQueued && "Cannot add a component to an object that is being destroyed");
    Component& c = *component;
    c._gameObject = this;
    c._callbacks = callbacks;
    if ((callbacks & kContactHooks) != 0) {
        _contactHearers.push_back(&c);
        _contactHooks |= callbacks & kContactHooks;
        NoteContactHooksChanged();
    }
    _components.push_back(std::move(component));
    Engine::Current().GetLifecycle().OnComponentAdded(c);
}

void GameObject::ForgetContactHearer(const Component& component) {
    if ((component._callbacks & kContactHooks) == 0) {
        return;
    }
    std::erase(_contactHearers, &component);
    // Rebuilt from the remaining hearers, because another component may have the same hook: with
    // two trigger hearers, removing one must keep the bit.
    _contactHooks = 0;
    for (const Component* c : _contactHearers) {
        _contactHooks |= c->_callbacks & kContactHooks;
    }
    NoteContactHooksChanged();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    const bool parentActive = _parent == nullptr || _parent->_activeInHierarchy;
    UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && _activeSelf;
    // SetActive(true) below an inactive parent ends here: only _activeSelf has changed.
    if (now == _activeInHierarchy) {
        return;
    }
    Lifecycle& lifecycle = Engine::Current().GetLifecycle();
    if (now) {
        lifecycle.ActivateTree(*this);
    } else {
        lifecycle.DeactivateTree(*this);
    }
}

void GameObject::SetScene(Scene* scene) {
    _scene = scene;
    // Each object in the subtree reports for itself, since a child may have contact hooks where
    // its parent has none.
    NoteHearingChangedIfHeard();
    _children.Each([scene](GameObject& child) {
        child.SetScene(scene);
        return true;
    });
}

ObjectList& GameObject::OwnerList() const {
    return _parent != nullptr ? _parent->_children : _scene->_roots;
}

}  // namespace engine
