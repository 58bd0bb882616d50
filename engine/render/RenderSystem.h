#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Camera;
class Component;
class RenderBackend;
class SpriteRenderer;
class Texture;

// Something drawn after the cameras, over the whole screen (the UI canvases).
class OverlayPass {
public:
    virtual ~OverlayPass() = default;
    // Called once per frame after the cameras; `backend` is nullptr in headless frames without
    // a picture (layout may still be brought up to date).
    virtual void DrawOverlay(RenderBackend* backend) = 0;
};

// Draws the frame in the Render phase: each camera in ascending depth (its background, then the
// sprite renderers it sees, telling each of their objects' components through
// OnWillRenderObject), then the overlay passes, then presents. Without a backend (headless) the
// cameras still decide what they see and send OnWillRenderObject, but nothing is drawn.
class RenderSystem : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;
    void Render() override;

    // Where the frame goes (not owned; nullptr: nowhere). The window or the offscreen host sets it.
    void SetBackend(RenderBackend* backend) { _backend = backend; }
    RenderBackend* GetBackend() const { return _backend; }
    // While off, frames are made as in a headless run (the cameras still decide what they see and
    // send OnWillRenderObject) but nothing is drawn or presented: the start-up's frames that
    // nobody would see.
    void SetDrawing(bool drawing) { _drawing = drawing; }
    bool IsDrawing() const { return _drawing; }

    // Decodes the picture and puts it on the device now (while a scene is built), so that the
    // frame it first shows in does neither; headless, nothing is done.
    void Prepare(const std::shared_ptr<Texture>& texture);

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    // Enabled cameras in ascending depth (then the order they were enabled).
    const std::vector<Camera*>& Cameras();
    void AddRenderer(SpriteRenderer& renderer);
    void RemoveRenderer(SpriteRenderer& renderer);
    void AddOverlay(OverlayPass& pass);
    void RemoveOverlay(OverlayPass& pass);

    // Renderers drawn in the last frame by all cameras together (tests and the debug overlay).
    std::size_t LastFrameDrawCount() const { return _lastDrawCount; }

private:
    void RenderCamera(Camera& camera, RenderBackend* backend);
    void SortCameras();

    RenderBackend* _backend = nullptr;
    bool _drawing = true;
    std::vector<Camera*> _cameras;
    bool _camerasDirty = false;
    std::vector<SpriteRenderer*> _renderers;
    std::vector<SpriteRenderer*> _visible;  // scratch, reused each frame
    std::vector<Component*> _componentScratch;
    std::vector<OverlayPass*> _overlays;
    std::uint64_t _nextSequence = 1;
    std::size_t _lastDrawCount = 0;
};

}  // namespace engine
