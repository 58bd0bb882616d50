/*
 * Turns anchors, pivot, size delta and anchored position into a size and a local position, and
 * back again. Sizes are not stored but worked out through the chain of parent rectangles on each
 * call. Setters store a value and push the new local position down the tree, while
 * OnTransformChanged takes the opposite path for moves made from outside. The _applying flag keeps
 * the two directions from feeding each other.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Counts makings and destructions alike, so one of each still shows as a change, which a count of
// live rectangles would hide.
std::uint64_t g_generation = 0;

}  // namespace

RectTransform::RectTransform() {
    // Of() relies on this flag for its static_cast.
    _isRectTransform = true;
    ++g_generation;
}

RectTransform::~RectTransform() {
    ++g_generation;
}

std::uint64_t RectTransform::Generation() {
    return g_generation;
}

const RectTransform* RectTransform::ParentRect() const {
    return Of(GetParent());
}

// The size delta is added to the anchors' share of the parent: in a parent 200 wide, anchors 0 to
// 1 and a delta of -20 give 180.
Vector2 RectTransform::GetSize() const {
    Vector2 size = _sizeDelta;
    if (const RectTransform* parent = ParentRect()) {
        const Vector2 parentSize = parent->GetSize();
        size.x += parentSize.x * (_anchorMax.x - _anchorMin.x);
        size.y += parentSize.y * (_anchorMax.y - _anchorMin.y);
    }
    return size;
}

Rect RectTransform::GetRect() const {
    const Vector2 size = GetSize();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// The result is in the parent's local space, whose origin is the parent's pivot. In a 200 by 100
// parent with a centred pivot, both anchors at (0, 1) give (-100, 50).
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        return {};
    }
    const Rect p = parent->GetRect();
    const Vector2 a{_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
                    _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y};
    return {p.x + p.width * a.x, p.y + p.height * a.y};
}

void RectTransform::SetAnchorMin(Vector2 v) {
    _anchorMin = v;
    ApplyLayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    _anchorMax = v;
    ApplyLayout();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    _anchorMin = min;
    _anchorMax = max;
    ApplyLayout();
}
void RectTransform::SetPivot(Vector2 v) {
    _pivot = v;
    ApplyLayout();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    _sizeDelta = v;
    ApplyLayout();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    _anchoredPosition = v;
    // Children are skipped here: their sizes and anchor points depend on this rectangle's size and
    // pivot, not on where it stands.
    ApplySelf();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    float parentSize = 0.0f;
    if (const RectTransform* parent = ParentRect()) {
        const Vector2 ps = parent->GetSize();
        parentSize = i == 0 ? ps.x : ps.y;
    }
    const float span = i == 0 ? _anchorMax.x - _anchorMin.x : _anchorMax.y - _anchorMin.y;
    if (i == 0) {
        // GetSize solved for the delta: for a size of 150 in a parent of 200 with a span of 0.5,
        // it is 150 - 100 = 50.
        _sizeDelta.x = size - parentSize * span;
    } else {
        _sizeDelta.y = size - parentSize * span;
    }
    ApplyLayout();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = GetRect();
    const Affine world = LocalToWorld();
    corners[0] = world.TransformPoint({r.x, r.y, 0.0f});
    corners[1] = world.TransformPoint({r.x + r.width, r.y, 0.0f});
    corners[2] = world.TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
    corners[3] = world.TransformPoint({r.x, r.y + r.height, 0.0f});
}

Rect RectTransform::GetWorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    const Bounds2 b = BoundsOf(c);
    return {b.min.x, b.min.y, b.max.x - b.min.x, b.max.y - b.min.y};
}

void RectTransform::ApplySelf() {
    if (ParentRect() == nullptr) {
        return;  // a root (a canvas) is placed by whoever owns it
    }
    const Vector2 target = AnchorReference() + _anchoredPosition;
    const Vector3 local = GetLocalPosition();
    if (local.x == target.x && local.y == target.y) {
        return;
    }
    // While this is set, OnTransformChanged returns at once, so the anchored position just applied
    // is not recomputed from the local one.
    _applying = true;
    SetLocalPosition({target.x, target.y, local.z});
    _applying = false;
}

void RectTransform::ApplyChildren() {
    for (std::size_t i = 0; i < GetChildCount(); ++i) {
        if (RectTransform* child = Of(&GetChild(i))) {
            child->ApplyLayout();
        }
    }
}

void RectTransform::ApplyLayout() {
    ApplySelf();
    ApplyChildren();
}

void RectTransform::OnTransformChanged() {
    if (_applying) {
        return;
    }
    // Moved from outside (or re-parented): the anchored position follows the local position.
    if (ParentRect() != nullptr) {
        // The reverse of ApplySelf: subtracting the anchor point under the current parent means a
        // later ApplyLayout leaves the object where it was put.
        const Vector3 local = GetLocalPosition();
        const Vector2 reference = AnchorReference();
        _anchoredPosition = {local.x - reference.x, local.y - reference.y};
    }
}

}  // namespace engine
