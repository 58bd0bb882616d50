/*
 * Free inline functions that reach through a component to its game object or transform. The
 * position setters read the whole vector, replace one axis and write it back, so the other two
 * axes keep their values. World and local versions differ only in the pair of transform calls they
 * use.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Position and activation shortcuts on a component's game object and transform.
inline void SetActive(engine::Component& c, bool isActive) {
    c.GetGameObject().SetActive(isActive);
}
inline bool GetActiveSelf(const engine::Component& c) {
    return c.GetGameObject().GetActiveSelf();
}

// With the object at (1, 2, 3), an x of 5 writes back (5, 2, 3).
inline void SetPositionX(engine::Component& c, float x) {
    engine::Vector3 p = c.GetTransform().GetPosition();
    c.GetTransform().SetPosition({x, p.y, p.z});
}
inline void SetPositionY(engine::Component& c, float y) {
    engine::Vector3 p = c.GetTransform().GetPosition();
    c.GetTransform().SetPosition({p.x, y, p.z});
}
inline void SetPositionZ(engine::Component& c, float z) {
    engine::Vector3 p = c.GetTransform().GetPosition();
    c.GetTransform().SetPosition({p.x, p.y, z});
}
// Changes the position relative to the parent, where SetPositionX changes the one in the world.
inline void SetLocalPositionX(engine::Component& c, float x) {
    engine::Vector3 p = c.GetTransform().GetLocalPosition();
    c.GetTransform().SetLocalPosition({x, p.y, p.z});
}
inline void SetLocalPositionY(engine::Component& c, float y) {
    engine::Vector3 p = c.GetTransform().GetLocalPosition();
    c.GetTransform().SetLocalPosition({p.x, y, p.z});
}
inline void SetLocalPositionZ(engine::Component& c, float z) {
    engine::Vector3 p = c.GetTransform().GetLocalPosition();
    c.GetTransform().SetLocalPosition({p.x, p.y, z});
}

inline engine::Transform* GetParent(const engine::Component& c) {
    return c.GetTransform().GetParent();
}

// The cast is checked at run time: a component whose transform is not a RectTransform gives
// nullptr, so test the result before using it.
inline engine::RectTransform* GetRectTransform(const engine::Component& c) {
    return dynamic_cast<engine::RectTransform*>(&c.GetTransform());
}

}  // namespace game
