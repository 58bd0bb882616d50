#pragma once

#include "engine/core/Component.h"
#include "engine/core/UiEvent.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// A touch surface: a drag that starts on it (on its raycast target graphic) reports its begin,
// each move and its end to the listeners. The drag begins once the pointer has moved the drag
// threshold (5 pixels) from where it went down.
class DragSurface : public Component, public IDragHandler {
public:
    using DragEvent = UiEvent<const PointerEventData&>;

    DragEvent& OnBeginDragEvent() { return _begin; }
    DragEvent& OnDragEvent() { return _drag; }
    DragEvent& OnEndDragEvent() { return _end; }

    void OnBeginDrag(const PointerEventData& data) override { _begin.Invoke(data); }
    void OnDrag(const PointerEventData& data) override { _drag.Invoke(data); }
    void OnEndDrag(const PointerEventData& data) override { _end.Invoke(data); }

private:
    DragEvent _begin;
    DragEvent _drag;
    DragEvent _end;
};

}  // namespace engine
