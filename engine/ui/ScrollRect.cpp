/*
 * Moves a content rectangle inside a view, by pointer drags and, between them, by a velocity.
 * OnBeginDrag records where pointer and content were, OnDrag places the content from those starts,
 * and LateUpdate measures the speed during a drag and coasts or springs back after it. Both get
 * from CalculateOffset the correction that brings the content back inside. The speed passes from
 * drag to coasting in _velocity, so OnEndDrag leaves it alone.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A critically damped spring towards `target` (the smoothing used by the usual engines).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x); it is below 1 for any positive dt, which keeps a long frame from
    // blowing the spring up.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // The step went past the target: land on it, which also makes the velocity zero. The division
    // needs dt above 0, which LateUpdate checks.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = (result - target) / dt;
    }
    return result;
}

// How far a stretch past the end moves the content: less and less as it grows.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    // Approaches viewSize as the stretch grows: in a view of 100, a stretch of 100 gives (1 - 1 /
    // 1.55) * 100, about 35.5, and one of 200 about 52.4.
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0.0f ? -1.0f : 1.0f);
}

struct Bounds {
    Vector2 min;
    Vector2 max;
};

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = _viewport.Get()) {
        return v;
    }
    return dynamic_cast<RectTransform*>(&GetTransform());
}

// Uses the view unchecked, so callers make sure first that ViewRect() is not null.
Vector2 ScrollRect::LocalCursor(const PointerEventData& data) const {
    const RectTransform* view = ViewRect();
    const Vector3 p = view->InverseTransformPoint({data.position.x, data.position.y, 0.0f});
    return {p.x, p.y};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    const RectTransform* view = ViewRect();
    const RectTransform* content = _content.Get();
    if (view == nullptr || content == nullptr) {
        return {};
    }
    const Rect viewRect = view->GetRect();
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    Bounds cb{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (const Vector3& c : corners) {
        const Vector3 p = view->InverseTransformPoint(c);
        cb.min = {std::min(cb.min.x, p.x), std::min(cb.min.y, p.y)};
        cb.max = {std::max(cb.max.x, p.x), std::max(cb.max.y, p.y)};
    }
    // Content smaller than the view counts as view-sized, grown around its pivot.
    const Vector2 pivot = content->GetPivot();
    // Content 60 high in a view of 100 with pivot 1 has an excess of 40: lo drops by 40 and hi
    // stays, so a short list rests against the top.
    for (int axis = 0; axis < 2; ++axis) {
        float& lo = axis == 0 ? cb.min.x : cb.min.y;
        float& hi = axis == 0 ? cb.max.x : cb.max.y;
        const float viewSize = axis == 0 ? viewRect.width : viewRect.height;
        const float size = hi - lo;
        if (size < viewSize) {
            const float p = axis == 0 ? pivot.x : pivot.y;
            const float excess = viewSize - size;
            lo -= excess * p;
            hi += excess * (1.0f - p);
        }
    }
    Vector2 offset;
    const Vector2 lo = cb.min + delta;
    const Vector2 hi = cb.max + delta;
    if (_horizontal) {
        if (lo.x > viewRect.x) {
            offset.x = viewRect.x - lo.x;
        } else if (hi.x < viewRect.x + viewRect.width) {
            offset.x = viewRect.x + viewRect.width - hi.x;
        }
    }
    // y grows upwards, so hi is the top: a view from 0 to 100 and content moved to -130..70 give
    // 30. The content is at least view-sized by now, so only one end can show a gap.
    if (_vertical) {
        if (hi.y < viewRect.y + viewRect.height) {
            offset.y = viewRect.y + viewRect.height - hi.y;
        } else if (lo.y > viewRect.y) {
            offset.y = viewRect.y - lo.y;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    const Vector2 current = content->GetAnchoredPosition();
    if (!_horizontal) {
        position.x = current.x;
    }
    if (!_vertical) {
        position.y = current.y;
    }
    if (!(position == current)) {
        content->SetAnchoredPosition(position);
        _onValueChanged.Invoke(position);
    }
}

void ScrollRect::OnPointerDown(const PointerEventData& /*data*/) {
    // Stops coasting content under the finger; content past an end still springs back until a drag
    // begins.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    if (_content.Get() == nullptr || ViewRect() == nullptr) {
        return;
    }
    _dragging = true;
    _velocity = {};
    // From where the pointer went down, so the content stays under the finger.
    PointerEventData press = data;
    press.position = data.pressPosition;
    _pointerStart = LocalCursor(press);
    _contentStart = _content->GetAnchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!_dragging) {
        return;
    }
    if (_content.Get() == nullptr || ViewRect() == nullptr) {
        _dragging = false;  // the content or the viewport went away during the drag
        return;
    }
    // Worked out from the drag's start, not from the last event, so the resistance below is not
    // applied on top of itself.
    Vector2 position = _contentStart + (LocalCursor(data) - _pointerStart);
    const Vector2 offset = CalculateOffset(position - _content->GetAnchoredPosition());
    position += offset;
    const Rect view = ViewRect()->GetRect();
    if (offset.x != 0.0f) {
        position.x -= RubberDelta(offset.x, view.width);
    }
    if (offset.y != 0.0f) {
        position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& /*data*/) {
    _dragging = false;
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (content == nullptr || ViewRect() == nullptr) {
        return;
    }
    const float dt = Time::UnscaledDeltaTime();
    if (dt <= 0.0f) {
        return;
    }
    const Vector2 offset = CalculateOffset({});
    if (!_dragging && (!(offset == Vector2{}) || !(_velocity == Vector2{}))) {
        Vector2 position = content->GetAnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? position.x : position.y;
            float& v = axis == 0 ? _velocity.x : _velocity.y;
            const float o = axis == 0 ? offset.x : offset.y;
            if (o != 0.0f) {
                // The target p + o is the resting place at the end. v goes in and out by
                // reference, so the speed of a fling carries into the spring.
                p = SmoothDamp(p, p + o, v, _elasticity, dt);
                if (std::fabs(v) < 1.0f) {
                    v = 0.0f;
                }
            } else if (_inertia) {
                // Raised to dt, the rate is the share of speed left after one second whatever the
                // frame rate: at 0.135, 1000 becomes 135.
                v *= std::pow(_decelerationRate, dt);
                if (std::fabs(v) < 1.0f) {
                    v = 0.0f;
                }
                p += v * dt;
            } else {
                v = 0.0f;
            }
        }
        SetContentPosition(position);
    }
    if (_dragging && _inertia) {
        // At a dt of 0.016 the new speed counts for 16%, from 0.1 on fully. Holding still before
        // the release therefore lets the fling fade.
        const Vector2 moved = (content->GetAnchoredPosition() - _previousPosition) / dt;
        _velocity = _velocity + (moved - _velocity) * std::min(1.0f, dt * 10.0f);
    }
    // Kept up outside drags too, so that a drag's first frame does not measure an old distance.
    _previousPosition = content->GetAnchoredPosition();
}

}  // namespace engine
