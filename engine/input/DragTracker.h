#pragma once

#include <array>
#include <cstdint>

#include "engine/input/PointerEvent.h"

namespace engine {

// What a press of the pointer became.
enum class GestureType : std::uint8_t { PointerDown, BeginDrag, Drag, EndDrag, PointerUp, Click };

struct GestureEvent {
    GestureType type = GestureType::PointerDown;
    Vector2 position;       // the pointer now
    Vector2 pressPosition;  // where the press began
    Vector2 delta;          // since the previous event of this press
};

// Turns one pointer's events into gestures. A press gives PointerDown; once the pointer has
// moved `threshold` pixels or more from where it was pressed, BeginDrag and Drag follow (both
// with that move's position), then one Drag per move; the release gives PointerUp and then
// EndDrag after a drag, or Click when no drag began. The UI event system uses one tracker for
// the pointer and delivers these to the components under it.
//
//   DragTracker tracker;                       // threshold from DragTracker::DefaultThreshold()
//   for (const PointerEvent& e : Input::GetPointerEvents())
//       for (const GestureEvent& g : tracker.Feed(e)) { ... }
class DragTracker {
public:
    // The threshold new trackers start with (a setting; 5 pixels unless changed).
    static float DefaultThreshold();
    static void SetDefaultThreshold(float pixels);

    struct Result {
        std::array<GestureEvent, 2> events{};
        int count = 0;
        const GestureEvent* begin() const { return events.data(); }
        const GestureEvent* end() const { return events.data() + count; }
        bool empty() const { return count == 0; }
    };

    DragTracker() : DragTracker(DefaultThreshold()) {}
    explicit DragTracker(float threshold) : _threshold(threshold) {}

    Result Feed(const PointerEvent& event);
    // Ends the press without a click (the target went away): EndDrag if a drag was running.
    Result Cancel();

    float GetThreshold() const { return _threshold; }
    void SetThreshold(float pixels) { _threshold = pixels; }
    bool IsPressed() const { return _pressed; }
    bool IsDragging() const { return _dragging; }
    Vector2 GetPressPosition() const { return _press; }

private:
    float _threshold;
    bool _pressed = false;
    bool _dragging = false;
    Vector2 _press;
    Vector2 _last;
};

}  // namespace engine
