#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/input/DragTracker.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class Transform;

// The UI canvases: keeps their rectangles on the screen, delivers the frame's pointer events
// (engine/input's Input) to UI components as press, release, click, begin-drag, drag and end-drag
// (a DragTracker tells them apart) and draws the canvases over the cameras.
// Hit testing follows the draw order: the last-drawn raycast target under the pointer (a dialog
// and its filter above the scene) takes the event.
class UiSystem : public EngineSystem, public OverlayPass {
public:
    UiSystem();
    ~UiSystem() override;
    void BeginFrame() override;
    void DrawOverlay(RenderBackend* backend) override;

    // Handles one pointer event now (BeginFrame passes the frame's input through this).
    // Positions are screen pixels from the bottom-left, as Input reports them.
    void HandlePointer(const PointerEvent& event);

    // Every raycast target under the screen point, topmost first.
    void RaycastAll(Vector2 screen, std::vector<Graphic*>& hits);
    // The topmost raycast target's object, or nullptr.
    GameObject* RaycastTop(Vector2 screen);

    // Brings every canvas's rectangles and layouts up to date (done before events and drawing).
    void UpdateCanvases();

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    struct Emitted {
        Graphic* graphic;
        ScreenRect clip;
        bool clipped;
    };
    struct PressTargets {
        Ref<Component> downHandler;
        Ref<Component> clickHandler;
        Ref<Component> dragHandler;
    };
    void Deliver(const GestureEvent& gesture);
    void Collect();  // fills _emitted in draw order
    void CollectNode(Canvas& canvas, Transform& node, const ScreenRect* clip);
    void SortCanvases();
    // True when something may have moved a rectangle since the last UpdateCanvases without
    // going through the setters that lay out at once.
    bool LayoutMayBeStale() const;

    std::vector<Canvas*> _canvases;
    std::vector<Emitted> _emitted;
    std::vector<Graphic*> _graphicScratch;
    DragTracker _tracker;
    PressTargets _press;
    std::uint64_t _nextSequence = 1;
    bool _canvasesChanged = true;
    std::uint64_t _laidOutGeneration = 0;
    int _laidOutWidth = 0;
    int _laidOutHeight = 0;
};

}  // namespace engine
