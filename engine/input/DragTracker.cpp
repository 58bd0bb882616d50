/*
 * Turns pointer events into gestures with a small state machine: a press is idle, held or
 * dragging. Feed moves it on and returns the gestures of that one event, while Cancel drops the
 * press. The default threshold is shared by the process and read when a tracker is made, so
 * changing it leaves existing trackers alone.
 */
#include "engine/input/DragTracker.h"

#include <cmath>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

constexpr float kDefaultThreshold = 5.0f;
float g_defaultThreshold = kDefaultThreshold;

// Back to the defaults when an engine is torn down (see ProcessState.h).
[[maybe_unused]] const bool kResetRegistered =
    RegisterProcessStateReset([] { g_defaultThreshold = kDefaultThreshold; });

}  // namespace

float DragTracker::DefaultThreshold() {
    return g_defaultThreshold;
}

void DragTracker::SetDefaultThreshold(float pixels) {
    // Negative, infinite or NaN values are ignored and the old default stays.
    if (std::isfinite(pixels) && pixels >= 0.0f) {
        g_defaultThreshold = pixels;
    }
}

DragTracker::Result DragTracker::Feed(const PointerEvent& event) {
    Result r;
    auto add = [&](GestureType type) {
        // The delta is measured from _last, so Feed must update _last only after adding its
        // gestures.
        r.events[r.count++] = {type, event.position, _press, event.position - _last};
    };
    switch (event.type) {
        case PointerEventType::Down:
            if (_pressed) {
                break;  // one pointer: a second press is not a new gesture
            }
            _pressed = true;
            _dragging = false;
            _press = event.position;
            _last = event.position;
            add(GestureType::PointerDown);
            break;
        case PointerEventType::Move:
            if (!_pressed) {
                break;
            }
            // Compares squares to avoid a root: with threshold 5, a move by (3, 4) gives 25 >= 25
            // and starts the drag.
            if (!_dragging && (event.position - _press).SqrMagnitude() >= _threshold * _threshold) {
                _dragging = true;
                add(GestureType::BeginDrag);
            }
            if (_dragging) {
                add(GestureType::Drag);
            }
            _last = event.position;
            break;
        case PointerEventType::Up:
            if (!_pressed) {
                break;
            }
            add(GestureType::PointerUp);
            add(_dragging ? GestureType::EndDrag : GestureType::Click);
            _pressed = false;
            _dragging = false;
            _last = event.position;
            break;
    }
    return r;
}

DragTracker::Result DragTracker::Cancel() {
    Result r;
    if (_pressed && _dragging) {
        // Cancel has no event of its own, so the drag ends at the last known position with no
        // delta.
        r.events[r.count++] = {GestureType::EndDrag, _last, _press, {}};
    }
    _pressed = false;
    _dragging = false;
    return r;
}

}  // namespace engine
