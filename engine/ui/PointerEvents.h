#pragma once

#include "engine/core/Vector.h"

namespace engine {

class GameObject;

// One pointer's state as the UI delivers it. Positions are screen pixels (bottom-left origin).
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // now
    Vector2 pressPosition;  // where the pointer went down
    Vector2 delta;          // movement since the previous event of this pointer
    bool dragging = false;
};

// What UI components implement to receive pointer events. The UI system finds the topmost
// raycast target under the pointer and walks up from its object to the first component that
// implements the interface of the event.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
// A press and release on the same object without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
// Begin, each move, end of a drag (a press that moved beyond the drag threshold).
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
