#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

// A 3 x 4 affine matrix (rotation and scale in m, translation in t), column vectors.
struct Affine {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 t;

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 TransformVector(Vector3 v) const;
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
    // True when the x-y plane is mirrored (for example by a rotation of 180 degrees about Y).
    bool MirrorsXY() const { return m[0][0] * m[1][1] - m[0][1] * m[1][0] < 0.0f; }
    static Affine Trs(Vector3 position, Vector3 eulerDegrees, Vector3 scale);
};

class Transform;

// Told when a watched transform changes: its own values, its parent, or an ancestor's values.
// A system that mirrors transforms (physics) watches the ones it mirrors, so that it visits only
// what moved instead of polling everything.
class TransformWatcher {
public:
    virtual void OnWatchedTransformChanged(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

// Position, rotation and scale of a game object, and its place in the tree. Rotations are Euler
// angles in degrees, applied about Z, then X, then Y; a rotation of 180 about Y mirrors the object
// and its children horizontally (this is how characters turn around).
class Transform : public Component {
public:
    Vector3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position);
    Vector3 GetLocalEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vector3 degrees);
    Vector3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);

    Vector3 GetPosition() const;  // world
    void SetPosition(Vector3 position);
    Vector3 GetEulerAngles()
        const;  // world, as the sum of the chain (exact for the rotations we use)
    void SetEulerAngles(Vector3 degrees);

    // Kept from the last call while neither this transform nor an ancestor has changed since.
    Affine LocalToWorld() const;
    Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().TransformPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const {
        return WorldToLocal().TransformPoint(world);
    }

    Transform* GetParent() const;
    // Moves this object under `parent` (nullptr: to the root of its scene), as the last child.
    // With `worldPositionStays` the world position is kept, otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t GetChildCount() const;
    Transform& GetChild(std::size_t index) const;
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;

    // Increases whenever this transform or one of its ancestors moves (renderers and physics use it
    // to notice teleports without comparing matrices).
    std::uint64_t Version() const;

    // Watches are counted (one per mirrored component); while a transform has any, each change
    // to it or to an ancestor is reported to the watcher (one watcher at a time, or none).
    void AddWatch();
    void RemoveWatch();
    static void SetWatcher(TransformWatcher* watcher);
    static TransformWatcher* GetWatcher();

    // True for the UI's rectangles (RectTransform), which set it when they are made.
    bool IsRectTransform() const { return _isRectTransform; }

protected:
    // Called after any change of this transform's local values or parent.
    virtual void OnTransformChanged() {}
    bool _isRectTransform = false;

private:
    void Touch();
    // Reports this transform and its watched descendants to the watcher.
    void ReportChange();
    // Adds `delta` to the watch totals of the ancestors.
    void AddToAncestors(std::int64_t delta) const;

    Vector3 _localPosition;
    Vector3 _localEuler;
    Vector3 _localScale{1, 1, 1};
    std::uint64_t _version = 0;
    // LocalToWorld as of the chain's Version() `_worldVersion` (none yet: the largest value,
    // which the clock never reaches), and the local matrix (rebuilt on the first call after a
    // local value changed).
    static constexpr std::uint64_t kNoVersion = std::numeric_limits<std::uint64_t>::max();
    mutable std::uint64_t _worldVersion = kNoVersion;
    mutable Affine _world;
    mutable Affine _local;
    mutable bool _localStale = true;
    std::uint32_t _watches = 0;
    std::uint32_t _watchedBelow = 0;  // watches on this transform and its descendants
};

}  // namespace engine
