#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class Transform;

// A pointer's press, move or release in screen pixels (bottom-left origin) as the platform
// reports it: the mouse is pointer 0, touches count from 1.
struct PointerInput {
    enum class Phase : std::uint8_t { Down, Move, Up };
    Phase phase = Phase::Down;
    int pointerId = 0;
    Vector2 position;
};

// The UI canvases: keeps their rectangles on the screen, delivers pointer events to UI components
// (press, release, click, begin-drag, drag, end-drag) and draws the canvases over the cameras.
// Hit testing follows the draw order: the last-drawn raycast target under the pointer (a dialog
// and its filter above the scene) takes the event.
class UiSystem : public EngineSystem, public OverlayPass {
public:
    // How far (pixels) a pressed pointer must move before a drag begins.
    static constexpr float DragThreshold = 5.0f;

    UiSystem();
    ~UiSystem() override;
    int Order() const override { return 50; }
    void BeginFrame() override;
    void DrawOverlay(RenderBackend* backend) override;

    // Queues a pointer event for the next frame's BeginFrame.
    void QueuePointer(const PointerInput& input) { _queue.push_back(input); }
    // Handles one pointer event now (tests; the queue goes through this).
    void HandlePointer(const PointerInput& input);
    bool IsPointerPressed(int pointerId) const { return _pointers.count(pointerId) != 0; }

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
    struct PointerState {
        Vector2 pressPosition;
        Vector2 lastPosition;
        Ref<Component> downHandler;
        Ref<Component> clickHandler;
        Ref<Component> dragHandler;
        bool dragging = false;
    };
    void Collect();  // fills _emitted in draw order
    void CollectNode(Canvas& canvas, Transform& node, const ScreenRect* clip);
    void SortCanvases();

    std::vector<Canvas*> _canvases;
    std::vector<Emitted> _emitted;
    std::vector<Graphic*> _graphicScratch;
    std::vector<PointerInput> _queue;
    std::vector<PointerInput> _processing;
    std::unordered_map<int, PointerState> _pointers;
    std::uint64_t _nextSequence = 1;
};

}  // namespace engine
