#pragma once

#include "engine/core/Transform.h"
#include "engine/core/Vector.h"

namespace engine {

// A rectangle in a transform's local space: bottom-left corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
};

// The transform of a UI object: a rectangle placed inside its parent's rectangle by anchors (0..1
// of the parent's size, min and max), a pivot (0..1 of its own size), a size delta (its size minus
// the anchors' span) and an anchored position (the pivot's offset from the anchor point). It keeps
// the object's local position in step: setting the anchored values moves the transform, and moving
// the transform (SetLocalPosition, SetPosition) changes the anchored position. On an overlay canvas
// world positions are screen pixels (bottom-left origin, y up).
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform();
    ~RectTransform() override;
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    // The transform as a rectangle, or nullptr when it is a plain transform (no cast needed).
    static RectTransform* Of(Transform* t) {
        return t != nullptr && t->IsRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
    }
    static const RectTransform* Of(const Transform* t) {
        return t != nullptr && t->IsRectTransform() ? static_cast<const RectTransform*>(t)
                                                    : nullptr;
    }
    // Increases whenever a rectangle is made or destroyed: the UI lays out again after such a
    // change even in a frame that would not otherwise need it.
    static std::uint64_t Generation();

    Vector2 GetAnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 GetAnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 v);
    // Both anchors at once.
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 GetPivot() const { return _pivot; }
    void SetPivot(Vector2 v);
    Vector2 GetSizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 v);
    Vector2 GetAnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 v);

    // The rectangle in local space, relative to the pivot (x = -pivot.x * width).
    Rect GetRect() const;
    Vector2 GetSize() const;
    float GetWidth() const { return GetSize().x; }
    float GetHeight() const { return GetSize().y; }
    // Sets the size along one axis, keeping the anchors (changes the size delta).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetWidth(float width) { SetSizeWithCurrentAnchors(Axis::Horizontal, width); }
    void SetHeight(float height) { SetSizeWithCurrentAnchors(Axis::Vertical, height); }

    // The rectangle's corners in world space (bottom-left, bottom-right, top-right, top-left).
    void GetWorldCorners(Vector3 corners[4]) const;
    // The axis-aligned bounds of the world corners (screen pixels on an overlay canvas).
    Rect GetWorldRect() const;

    // Brings the local position of this rectangle and of every rectangle below it in line with
    // the anchored values (the UI system does this before layout, events and drawing).
    void ApplyLayout();

protected:
    void OnTransformChanged() override;

private:
    // The parent's rectangle, or nullptr when the parent is not a RectTransform.
    const RectTransform* ParentRect() const;
    Vector2 AnchorReference() const;  // where the pivot sits with a zero anchored position
    void ApplySelf();
    void ApplyChildren();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _anchoredPosition;
    bool _applying = false;
};

}  // namespace engine
