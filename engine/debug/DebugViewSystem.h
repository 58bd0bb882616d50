#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Vector.h"
#include "engine/debug/ColliderOutline.h"
#include "engine/render/RenderSystem.h"

namespace engine {

class Camera;
class Collider2D;

// Debug views of the running game: every enabled collider's outline drawn over the picture
// through the main camera, or the first camera drawn when none is tagged so (triggers in a colour
// of their own), and the engine's frame-timing record (Engine::GetFrameTiming) for the debug panel.
// F3 switches them on and off (the desktop is where the game is developed; a phone has no such
// key), and the setting "debug.views" switches them on at start. While they are off a frame pays
// one branch here and allocates nothing.
class DebugViewSystem : public EngineSystem, public OverlayPass {
public:
    static constexpr Color kColliderColor{0.25f, 1.0f, 0.35f, 1.0f};
    static constexpr Color kTriggerColor{1.0f, 0.65f, 0.1f, 1.0f};
    static constexpr float kLineWidth = 2.0f;  // screen pixels

    void BeginFrame() override;
    void DrawOverlay(RenderBackend* backend) override;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // A display of the frame timing (the debug panel's) is on screen: the engine keeps the record
    // while the views are on or such a display is shown, whichever way the views are switched.
    void SetTimingShown(bool shown);
    bool IsTimingShown() const { return _timingShown; }

private:
    void DrawOutline(RenderBackend& backend, const Camera& camera, Color color);
    void KeepTiming();

    bool _enabled = false;
    bool _timingShown = false;
    std::vector<Collider2D*> _colliders;  // kept between frames: no allocation once warm
    std::vector<Collider2D*> _objectScratch;
    ColliderOutline _outline;
};

}  // namespace engine
