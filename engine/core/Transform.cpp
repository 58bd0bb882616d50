/*
 * Computes affine matrices and keeps the transform tree. Setters store local values and call
 * Touch, which stamps a new version and reports to the watcher; descendants are not stamped but
 * find the change through Version(), which looks up the whole parent chain. LocalToWorld compares
 * that version with the one it cached and rebuilds only when they differ. Parent and child links
 * live in the game objects, so SetParent moves ownership there and carries the watch totals along.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// One counter for all transforms, so any later change gets a larger number than every earlier one,
// whichever transform it is on.
std::uint64_t g_transformClock = 0;
TransformWatcher* g_watcher = nullptr;

// Exact values at the quarter turns, so that a Y-180 mirror is exact.
void SinCos(float degrees, float& s, float& c) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 on the next line, where it meets
    // its exact case.
    const float wrapped = std::fmod(degrees, 360.0f);
    const float d = wrapped < 0 ? wrapped + 360.0f : wrapped;
    if (d == 0.0f) {
        s = 0, c = 1;
    } else if (d == 90.0f) {
        s = 1, c = 0;
    } else if (d == 180.0f) {
        s = 0, c = -1;
    } else if (d == 270.0f) {
        s = -1, c = 0;
    } else {
        const double r = d * std::numbers::pi / 180.0;
        s = static_cast<float>(std::sin(r));
        c = static_cast<float>(std::cos(r));
    }
}

}  // namespace

Vector3 Affine::TransformVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Vector3 Affine::TransformPoint(Vector3 p) const {
    return TransformVector(p) + t;
}

// The product applies o first and then this one, which is why a world matrix is parent times
// local.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        }
    }
    r.t = TransformPoint(o.t);
    return r;
}

// Cofactors divided by the determinant.
Affine Affine::Inverse() const {
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    Affine r;
    if (std::fabs(det) < 1e-12f) {
        // A zero scale has no inverse; the identity keeps positions finite.
        r.t = -t;
        return r;
    }
    const float inv = 1.0f / det;
    r.m[0][0] = A * inv;
    r.m[0][1] = -(b * i - c * h) * inv;
    r.m[0][2] = (b * f - c * e) * inv;
    r.m[1][0] = B * inv;
    r.m[1][1] = (a * i - c * g) * inv;
    r.m[1][2] = -(a * f - c * d) * inv;
    r.m[2][0] = C * inv;
    r.m[2][1] = -(a * h - b * g) * inv;
    r.m[2][2] = (a * e - b * d) * inv;
    // Undoing p -> M p + t gives M^-1 p - M^-1 t, so the new translation needs the finished
    // inverse matrix.
    r.t = -r.TransformVector(t);
    return r;
}

Affine Affine::Trs(Vector3 position, Vector3 euler, Vector3 scale) {
    float sx, cx, sy, cy, sz, cz;
    SinCos(euler.x, sx, cx);
    SinCos(euler.y, sy, cy);
    SinCos(euler.z, sz, cz);
    // R = Ry * Rx * Rz (Z applied first, then X, then Y).
    const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
    const float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
    const float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
    Affine a;
    // Each column takes one scale factor, so scale acts along the object's own axes before the
    // rotation.
    a.m[0][0] = r00 * scale.x, a.m[0][1] = r01 * scale.y, a.m[0][2] = r02 * scale.z;
    a.m[1][0] = r10 * scale.x, a.m[1][1] = r11 * scale.y, a.m[1][2] = r12 * scale.z;
    a.m[2][0] = r20 * scale.x, a.m[2][1] = r21 * scale.y, a.m[2][2] = r22 * scale.z;
    a.t = position;
    return a;
}

// The version and the stale flag are set before anyone is told, so a watcher or an override that
// reads LocalToWorld gets the new matrix.
void Transform::Touch() {
    _version = ++g_transformClock;
    _localStale = true;
    if (_watchedBelow != 0 && g_watcher != nullptr) {
        ReportChange();
    }
    OnTransformChanged();
}

// Needs a watcher to be set, which Touch checks before the walk starts.
void Transform::ReportChange() {
    if (_watches != 0) {
        g_watcher->OnWatchedTransformChanged(*this);
    }
    // Equal totals mean that no descendant is watched, so the walk ends here. With _watches 1 and
    // _watchedBelow 3, two watches lie further down and the children are visited.
    if (_watchedBelow == _watches) {
        return;
    }
    GetGameObject()._children.Each([](GameObject& child) {
        Transform& t = child.GetTransform();
        if (t._watchedBelow != 0) {
            t.ReportChange();
        }
        return true;
    });
}

void Transform::AddToAncestors(std::int64_t delta) const {
    for (Transform* p = GetParent(); p != nullptr; p = p->GetParent()) {
        p->_watchedBelow = static_cast<std::uint32_t>(p->_watchedBelow + delta);
    }
}

void Transform::AddWatch() {
    ++_watches;
    ++_watchedBelow;
    AddToAncestors(1);
}

// A call without a matching AddWatch does nothing, which keeps the unsigned counts from wrapping
// below zero.
void Transform::RemoveWatch() {
    if (_watches == 0) {
        return;
    }
    --_watches;
    --_watchedBelow;
    AddToAncestors(-1);
}

// The watch counts stay on the transforms when the watcher is replaced or cleared.
void Transform::SetWatcher(TransformWatcher* watcher) {
    g_watcher = watcher;
}

TransformWatcher* Transform::GetWatcher() {
    return g_watcher;
}

void Transform::SetLocalPosition(Vector3 position) {
    _localPosition = position;
    Touch();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    _localEuler = degrees;
    Touch();
}

void Transform::SetLocalScale(Vector3 scale) {
    _localScale = scale;
    Touch();
}

Affine Transform::LocalToWorld() const {
    const std::uint64_t version = Version();
    if (version == _worldVersion) {
        return _world;
    }
    if (_localStale) {
        _local = Affine::Trs(_localPosition, _localEuler, _localScale);
        _localStale = false;
    }
    const Transform* parent = GetParent();
    // The recursion fills the ancestors' caches too, so siblings asked next reuse the parent's
    // matrix.
    _world = parent != nullptr ? parent->LocalToWorld() * _local : _local;
    _worldVersion = version;
    return _world;
}

// An object's own rotation and scale do not move its origin, so the parent's matrix is enough.
Vector3 Transform::GetPosition() const {
    if (const Transform* parent = GetParent()) {
        return parent->LocalToWorld().TransformPoint(_localPosition);
    }
    return _localPosition;
}

void Transform::SetPosition(Vector3 position) {
    if (const Transform* parent = GetParent()) {
        SetLocalPosition(parent->WorldToLocal().TransformPoint(position));
    } else {
        SetLocalPosition(position);
    }
}

Vector3 Transform::GetEulerAngles() const {
    Vector3 sum = _localEuler;
    for (const Transform* p = GetParent(); p != nullptr; p = p->GetParent()) {
        sum += p->_localEuler;
    }
    return sum;
}

// Reverses the sum in GetEulerAngles: for 200 degrees under a parent summing to 180, the local
// angle becomes 20.
void Transform::SetEulerAngles(Vector3 degrees) {
    const Transform* parent = GetParent();
    SetLocalEulerAngles(parent != nullptr ? degrees - parent->GetEulerAngles() : degrees);
}

Transform* Transform::GetParent() const {
    GameObject* parent = GetGameObject()._parent;
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

// The newest stamp in the chain. Comparing it with a cached version is enough, because a new
// change anywhere in the chain raises this maximum.
std::uint64_t Transform::Version() const {
    std::uint64_t v = _version;
    for (const Transform* p = GetParent(); p != nullptr; p = p->GetParent()) {
        v = std::max(v, p->_version);
    }
    return v;
}

std::size_t Transform::GetChildCount() const {
    return GetGameObject()._children.Count();
}

Transform& Transform::GetChild(std::size_t index) const {
    const ObjectList& children = GetGameObject()._children;
    if (index >= children.Count()) {
        throw std::out_of_range("child index out of range");
    }
    return children.At(index).GetTransform();
}

std::size_t Transform::GetSiblingIndex() const {
    return GetGameObject().OwnerList().IndexOf(GetGameObject());
}

void Transform::SetSiblingIndex(std::size_t index) {
    GetGameObject().OwnerList().Move(GetGameObject(), index);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(GetGameObject().OwnerList().Count() - 1);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->GetParent()) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

// IsChildOf counts a transform as its own child, so passing this transform itself is refused as
// well.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& self = GetGameObject();
    if (parent != nullptr && parent->IsChildOf(*this)) {
        assert(false && "A transform cannot become a child of its own descendant");
        return;
    }
    // Under the same parent only the order changes: no new version, no report. A root passed
    // nullptr goes through the full move instead.
    if (parent == GetParent() && parent != nullptr) {
        SetAsLastSibling();
        return;
    }
    // Read while the old parent is still linked; afterwards these would give values under the new
    // one.
    const Affine world = LocalToWorld();
    const Vector3 worldEuler = GetEulerAngles();

    std::unique_ptr<GameObject> owned = self.OwnerList().Take(self);
    // Takes the whole subtree's watches off the old ancestors, so it must run before _parent
    // changes; the matching add below runs after.
    AddToAncestors(-static_cast<std::int64_t>(_watchedBelow));

    if (parent != nullptr) {
        GameObject& newParent = parent->GetGameObject();
        self._parent = &newParent;
        newParent._children.Add(std::move(owned));
        self.SetScene(newParent._scene);
    } else {
        Scene* scene = self._scene;
        self._parent = nullptr;
        scene->_roots.Add(std::move(owned));
    }

    AddToAncestors(_watchedBelow);

    // The fields are written directly so that one Touch covers the whole move. _localScale is kept
    // as it is. Under an unrotated, unscaled parent at x = 3, a world x of 5 becomes a local x of
    // 2.
    if (worldPositionStays) {
        const Affine parentInverse = parent != nullptr ? parent->WorldToLocal() : Affine{};
        _localPosition = parentInverse.TransformPoint(world.t);
        _localEuler = parent != nullptr ? worldEuler - parent->GetEulerAngles() : worldEuler;
    }
    // Needed even when the local values stay: the new chain may hold only older stamps, and the
    // fresh one makes this transform and its descendants drop their cached matrices.
    Touch();
    // A root has no parent to switch it off, so nullptr counts as active.
    const bool parentActive = parent == nullptr || parent->GetGameObject().IsActiveInHierarchy();
    self.UpdateActiveInHierarchy(parentActive);
}

}  // namespace engine
