#pragma once

#include <memory>

#include "engine/core/Vector.h"
#include "engine/render/Texture.h"

namespace engine {

// A quadrilateral to draw: corners in screen pixels (bottom-left origin, y up) in the order
// bottom-left, bottom-right, top-right, top-left, and the matching points of the texture in its
// pixels (top-left origin).
struct ScreenQuad {
    Vector2 position[4];
    Vector2 uv[4];
};

// A rectangle in screen pixels (bottom-left origin, y up).
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool Contains(Vector2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    ScreenRect Intersect(const ScreenRect& o) const;
};

// Where the render system draws: the window, or an offscreen picture. The engine's drawing code
// speaks only this interface; the SDL renderer lives behind it.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // The drawing size in pixels (the letterboxed picture inside a window).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Starts a frame with the picture filled with `clear` (bars around it black).
    virtual void BeginFrame(Color clear) = 0;
    // Fills the whole picture (a camera's background).
    virtual void Clear(Color color) = 0;
    // Draws `texture` (nullptr: a plain colour) over the quad, tinted by `color`.
    virtual void DrawQuad(const std::shared_ptr<Texture>& texture, const ScreenQuad& quad,
                          Color color) = 0;
    // Puts the picture on the device now, between frames (a scene being built), so that its first
    // draw has nothing to decode or upload. Backends without a device ignore it.
    virtual void Prepare(const std::shared_ptr<Texture>& /*texture*/) {}
    // Restricts drawing to a rectangle (nullptr: no restriction).
    virtual void SetClip(const ScreenRect* clip) = 0;
    // Ends the frame: presents it (windows) or keeps it for reading (offscreen).
    virtual void EndFrame() = 0;
    // The last finished frame as a texture (offscreen pictures; windows may return nullptr).
    virtual std::shared_ptr<Texture> ReadFrame() = 0;
};

// An axis-aligned quad for `rect`, showing the texture's pixel rectangle (sx, sy, sw, sh).
ScreenQuad MakeQuad(const ScreenRect& rect, float sx, float sy, float sw, float sh);

}  // namespace engine
