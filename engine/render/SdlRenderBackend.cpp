/*
 * Draws textured and plain quads through an SDL_Renderer into a viewport that may be smaller than
 * the output, leaving black bars around it. A frame runs BeginFrame, which sets that viewport,
 * then Clear, SetClip and DrawQuad calls relative to it, then EndFrame. DrawQuad and Prepare share
 * Upload, which caches one device texture per Texture address and checks it by weak pointer and
 * revision. Callers give positions with y up, and they are flipped with _height on the way to SDL.
 * SetViewport, ContentLost and BeginFrame share the countdown of frames that redraw the bars.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Clamping first keeps the cast in range: 1.2 gives 255 instead of wrapping, and 0.5 gives 127.5,
// rounded to 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The tolerance of a hundredth of a pixel absorbs float error, so an upright quad still takes
// DrawQuad's whole-pixel path.
bool Near(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}

// Reads every fourth byte from index 3, the alpha in RGBA order, and stops at the first that is
// not full.
bool AllOpaque(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Rectangles that don't meet give a size of zero, never a negative one: x 0 width 10 against x 20
// width 5 gives x0 = 20, x1 = 10 and width 0, and Contains is then false for every point.
ScreenRect ScreenRect::Intersect(const ScreenRect& o) const {
    const float x0 = std::max(x, o.x);
    const float y0 = std::max(y, o.y);
    const float x1 = std::min(x + width, o.x + o.width);
    const float y1 = std::min(y + height, o.y + o.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Screen y goes up while texture y goes down, so the bottom corners (0 and 1) take sy + sh and the
// top ones take sy.
ScreenQuad MakeQuad(const ScreenRect& r, float sx, float sy, float sw, float sh) {
    ScreenQuad q;
    q.position[0] = {r.x, r.y};
    q.position[1] = {r.x + r.width, r.y};
    q.position[2] = {r.x + r.width, r.y + r.height};
    q.position[3] = {r.x, r.y + r.height};
    q.uv[0] = {sx, sy + sh};
    q.uv[1] = {sx + sw, sy + sh};
    q.uv[2] = {sx + sw, sy};
    q.uv[3] = {sx, sy};
    return q;
}

// Starts with the whole output as the picture. If the size query fails, w and h stay 0 and
// SetViewport raises them to 1.
SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : _renderer(renderer) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SetViewport(0, 0, w, h);
}

// The order matters: destroying the renderer also frees its textures, so they go first, and the
// software renderer draws into the surface, so that goes last.
SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [key, cached] : _textures) {
        SDL_DestroyTexture(cached.texture);
    }
    if (_ownsRenderer) {
        SDL_DestroyRenderer(_renderer);
    }
    if (_ownedSurface != nullptr) {
        SDL_FreeSurface(_ownedSurface);
    }
}

// The surface is freed by hand if the renderer fails, because no backend owns it yet. Ownership
// passes to the backend only once both exist, and with _present off EndFrame flushes instead of
// presenting.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Error(std::string("cannot make an offscreen picture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        Log::Error(std::string("cannot make an offscreen renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto backend = std::make_unique<SdlRenderBackend>(renderer);
    backend->_ownedSurface = surface;
    backend->_ownsRenderer = true;
    backend->_present = false;
    return backend;
}

// Sides are raised to at least 1 before the comparison, so repeating the same call, even with a
// zero size, doesn't restart the bar countdown.
void SdlRenderBackend::SetViewport(int x, int y, int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (x != _x || y != _y || width != _width || height != _height) {
        ContentLost();
    }
    _x = x;
    _y = y;
    _width = width;
    _height = height;
}

void SdlRenderBackend::ContentLost() {
    _barFrames = kBarFrames;
}

// With the cache empty, Upload treats each texture as new at its next draw.
void SdlRenderBackend::TexturesLost() {
    for (auto& [key, cached] : _textures) {
        SDL_DestroyTexture(cached.texture);
    }
    _textures.clear();
    ContentLost();
}

std::string SdlRenderBackend::RendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_renderer, &info) != 0) {
        return "unknown";
    }
    return info.name;
}

void SdlRenderBackend::BeginFrame(Color clear) {
    SDL_RenderSetViewport(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(_renderer, &outW, &outH);
    // _outW and _outH start at 0, so the first frame normally counts as a size change too.
    if (outW != _outW || outH != _outH) {
        _outW = outW;
        _outH = outH;
        ContentLost();
    }
    // A 1440 x 1080 picture at x = 240 in a 1920 x 1080 output is letterboxed, with 240 pixels of
    // bar on each side.
    const bool letterboxed = _x != 0 || _y != 0 || _width != outW || _height != outH;
    // Black is judged on the rounded bytes, so a channel of 0.001 counts as 0.
    const Uint8 r = ToByte(clear.r);
    const Uint8 g = ToByte(clear.g);
    const Uint8 b = ToByte(clear.b);
    // A whole-target clear is the device's cheapest fill: it serves a picture without bars, and a
    // black one with its bars.
    const bool clearAll = !letterboxed || (r == 0 && g == 0 && b == 0);
    if (clearAll) {
        SDL_SetRenderDrawColor(_renderer, r, g, b, 255);
        SDL_RenderClear(_renderer);
    } else if (_barFrames > 0) {
        // The black bars around a letterboxed picture stay as drawn: they are drawn again only
        // for a few frames after the size changed or the renderer lost its content (once into
        // each of the swap chain's buffers), and every other frame fills the picture alone.
        --_barFrames;
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
    }
    if (!letterboxed) {
        return;
    }
    const SDL_Rect viewport{_x, _y, _width, _height};
    SDL_RenderSetViewport(_renderer, &viewport);
    // Clear's rectangle is relative to the viewport, so this has to follow setting it; otherwise
    // the fill would land on the wrong part of the output.
    if (!clearAll) {
        Clear(clear);
    }
}

// Blending is off so that the colour replaces what is there even when its alpha is below 1.
void SdlRenderBackend::Clear(Color color) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                           ToByte(color.a));
    const SDL_Rect all{0, 0, _width, _height};
    SDL_RenderFillRect(_renderer, &all);
}

// An unchanged revision returns the cached entry at once; a changed picture of the same size
// refills the existing device texture, and a new size makes another. The returned pointer stays
// valid while other entries are added, but not once its own entry is erased.
SdlRenderBackend::CachedTexture* SdlRenderBackend::Upload(const std::shared_ptr<Texture>& texture) {
    CachedTexture& cached = _textures[texture.get()];
    if (cached.texture != nullptr && cached.source.lock() != texture) {
        // The address was reused by another texture: start over.
        SDL_DestroyTexture(cached.texture);
        cached = {};
    }
    if (cached.texture != nullptr && cached.revision == texture->Revision()) {
        return &cached;
    }
    if (texture->GetWidth() == 0 || texture->GetHeight() == 0) {
        return nullptr;
    }
    if (cached.texture == nullptr || cached.width != texture->GetWidth() ||
        cached.height != texture->GetHeight()) {
        if (cached.texture != nullptr) {
            SDL_DestroyTexture(cached.texture);
        }
        cached.texture =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              texture->GetWidth(), texture->GetHeight());
        if (cached.texture == nullptr) {
            Log::Error("cannot upload texture " + texture->GetName() + ": " + SDL_GetError());
            // Erasing the entry lets the next draw try again. It also ends the life of cached,
            // which must not be used after this.
            _textures.erase(texture.get());
            return nullptr;
        }
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        cached.blending = true;
        cached.width = texture->GetWidth();
        cached.height = texture->GetHeight();
    }
    SDL_UpdateTexture(cached.texture, nullptr, texture->Pixels().data(), texture->GetWidth() * 4);
    // A weak pointer, so the cache doesn't keep the picture alive and DropStaleTextures can tell
    // when it is gone.
    cached.source = texture;
    cached.revision = texture->Revision();
    // The alpha scan needs the pixels, so it comes before they are released.
    cached.opaque = AllOpaque(texture->Pixels());
    // The device has the picture now: a file's pixels need not stay in memory as well.
    texture->ReleasePixels();
    return &cached;
}

// Fills the same cache DrawQuad reads, so a later draw at the same revision finds the texture
// ready. A failed upload is simply tried again by that draw.
void SdlRenderBackend::Prepare(const std::shared_ptr<Texture>& texture) {
    if (texture) {
        Upload(texture);
    }
}

// The blending flag mirrors the mode last set on the device texture, so the SDL call is made only
// on a change.
void SdlRenderBackend::SetBlending(CachedTexture& cached, bool blend) {
    if (cached.blending != blend) {
        SDL_SetTextureBlendMode(cached.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        cached.blending = blend;
    }
}

// Upright quads become whole-pixel rectangle copies or fills; others go to SDL as two triangles
// with fractional corners. An invisible tint returns before anything is uploaded.
void SdlRenderBackend::DrawQuad(const std::shared_ptr<Texture>& texture, const ScreenQuad& quad,
                                Color color) {
    if (color.a <= 0.0f) {
        return;
    }
    CachedTexture* cached = texture ? Upload(texture) : nullptr;
    // A failed upload must not fall through, or the null device texture would be drawn as a plain
    // coloured quad.
    if (texture && cached == nullptr) {
        return;
    }
    SDL_Texture* sdlTexture = cached != nullptr ? cached->texture : nullptr;
    // Screen pixels (y up) to renderer pixels (y down) inside the viewport.
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) {
        // In a picture 720 high, y = 100 from the bottom becomes 620 from the top.
        p[i] = {quad.position[i].x, static_cast<float>(_height) - quad.position[i].y};
    }
    // A half turn still passes and is drawn with both flips; a quarter turn fails, as corners 0
    // and 1 then differ in y.
    const bool axisAligned = Near(p[0].y, p[1].y) && Near(p[2].y, p[3].y) && Near(p[0].x, p[3].x) &&
                             Near(p[1].x, p[2].x);
    const Uint8 r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
    if (axisAligned) {
        // Whole pixels: edges land on pixel boundaries and unscaled pictures take SDL's plain blit.
        const int left = static_cast<int>(std::lround(std::min(p[0].x, p[1].x)));
        const int right = static_cast<int>(std::lround(std::max(p[0].x, p[1].x)));
        const int top = static_cast<int>(std::lround(std::min(p[0].y, p[3].y)));
        const int bottom = static_cast<int>(std::lround(std::max(p[0].y, p[3].y)));
        if (right <= left || bottom <= top) {
            return;
        }
        const SDL_Rect dst{left, top, right - left, bottom - top};
        if (sdlTexture == nullptr) {
            // Clear leaves the draw blend mode at none, so it is set again here for translucent
            // fills.
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_renderer, r, g, b, a);
            SDL_RenderFillRect(_renderer, &dst);
            return;
        }
        // The picture is mirrored when the corners run the other way on screen or in the texture.
        const bool mirrorX = (p[1].x < p[0].x) != (quad.uv[1].x < quad.uv[0].x);
        // For an upright quad from MakeQuad, corner 3 has the smaller y both in p and in uv, so
        // the two tests agree and nothing is flipped.
        const bool mirrorY = (p[3].y > p[0].y) != (quad.uv[3].y > quad.uv[0].y);
        const float u0 = std::min(quad.uv[0].x, quad.uv[1].x);
        const float v0 = std::min(quad.uv[0].y, quad.uv[3].y);
        const SDL_Rect src{static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)),
                           static_cast<int>(std::lround(std::fabs(quad.uv[1].x - quad.uv[0].x))),
                           static_cast<int>(std::lround(std::fabs(quad.uv[3].y - quad.uv[0].y)))};
        if (src.w <= 0 || src.h <= 0) {
            return;
        }
        // The tint stays on the device texture between draws, so it is set each time.
        SDL_SetTextureColorMod(sdlTexture, r, g, b);
        SDL_SetTextureAlphaMod(sdlTexture, a);
        SetBlending(*cached, !cached->opaque || a != 255);
        const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0) {
            SDL_RenderCopy(_renderer, sdlTexture, &src, &dst);
        } else {
            SDL_RenderCopyEx(_renderer, sdlTexture, &src, &dst, 0.0, nullptr,
                             static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }
    SDL_Vertex v[4];
    // SDL wants texture coordinates from 0 to 1: pixel 32 of a 128-wide texture becomes 0.25.
    // Without a texture the divisor 1 only avoids reading a null pointer.
    const float tw = texture ? static_cast<float>(texture->GetWidth()) : 1.0f;
    const float th = texture ? static_cast<float>(texture->GetHeight()) : 1.0f;
    for (int i = 0; i < 4; ++i) {
        v[i].position = p[i];
        v[i].color = {r, g, b, a};
        v[i].tex_coord = {quad.uv[i].x / tw, quad.uv[i].y / th};
    }
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    if (sdlTexture != nullptr) {
        // The vertices carry the tint here, so the texture's own modulation goes back to neutral.
        SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
        SDL_SetTextureAlphaMod(sdlTexture, 255);
        SetBlending(*cached, !cached->opaque || a != 255);
    }
    SDL_RenderGeometry(_renderer, sdlTexture, v, 4, kIndices, 6);
}

// Rounds outwards so that partly covered pixels stay drawable: in a picture 720 high, y 100.5 with
// height 50 gives rows 569 to 620. The rectangle is relative to the viewport, so call this after
// BeginFrame, which also removes any clip.
void SdlRenderBackend::SetClip(const ScreenRect* clip) {
    if (clip == nullptr) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const int x0 = static_cast<int>(std::floor(clip->x));
    const int x1 = static_cast<int>(std::ceil(clip->x + clip->width));
    const int top =
        static_cast<int>(std::floor(static_cast<float>(_height) - (clip->y + clip->height)));
    const int bottom = static_cast<int>(std::ceil(static_cast<float>(_height) - clip->y));
    const SDL_Rect rect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    if (rect.w == 0 || rect.h == 0) {
        // SDL treats an empty clip as "none": clip to a pixel off the picture instead.
        const SDL_Rect nothing{-2, -2, 1, 1};
        SDL_RenderSetClipRect(_renderer, &nothing);
        return;
    }
    SDL_RenderSetClipRect(_renderer, &rect);
}

void SdlRenderBackend::EndFrame() {
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (_beforePresent) {
        // Moved out and cleared before it runs, so the work may call SetBeforePresent again to
        // queue something for the next frame.
        const std::function<void()> work = std::move(_beforePresent);
        _beforePresent = nullptr;
        work();
    }
    if (_present) {
        SDL_RenderPresent(_renderer);
    } else {
        // SDL batches draw commands; flushing carries them out on the offscreen surface.
        SDL_RenderFlush(_renderer);
    }
    if (++_frames % kStaleTextureSweepFrames == 0) {
        DropStaleTextures();
    }
}

// Between a picture's end and this sweep its address may be reused; Upload handles that case
// itself.
void SdlRenderBackend::DropStaleTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Resetting the viewport makes the read cover the whole output, bars included; it is put back
// after a successful read. Rows come top to bottom, as Texture stores them, so nothing is flipped.
std::shared_ptr<Texture> SdlRenderBackend::ReadFrame() {
    SDL_RenderSetViewport(_renderer, nullptr);
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    auto frame = std::make_shared<Texture>(w, h, "frame");
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame->Pixels().data(),
                             w * 4) != 0) {
        Log::Error(std::string("cannot read the frame: ") + SDL_GetError());
        return nullptr;
    }
    frame->MarkChanged();
    const SDL_Rect viewport{_x, _y, _width, _height};
    SDL_RenderSetViewport(_renderer, &viewport);
    return frame;
}

}  // namespace engine
