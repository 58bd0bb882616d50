/*
 * Turns the calls made on a render backend into draw lists and plays those lists back with plain
 * SDL. RecordingBackend builds the current frame in _frame and copies it into the DrawRecording in
 * EndFrame. BareReplayer then reads that recording and turns each op into SDL calls, with
 * BareTextures holding the pictures. The two sides are linked by numbers only: a slot names a
 * device texture, a picture names an entry in the recording. Order matters throughout, because an
 * upload or release holds for the draws that follow it in the list.
 */
#include "support/DrawReplay.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/render/SdlRenderBackend.h"
#include "support/BenchSupport.h"

namespace bench {
namespace {

// Looks at the alpha bytes only, at offsets 3, 7, 11 and so on of the four-byte pixels, and stops
// at the first that is not 255. An empty picture counts as opaque.
bool AllOpaque(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            return false;
        }
    }
    return true;
}

// Clamping comes first so that a value outside 0 to 1 cannot wrap in the cast: 1.2 gives 255, not
// 306 cut to a byte. Halves round up, so 0.5 gives 127.5 and then 128.
Uint8 ColorByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// The device textures of a replay, one per slot, as a bare program keeps its pictures.
class BareTextures {
public:
    // The renderer is borrowed and has to outlive this object, whose destructor still destroys
    // textures made with it.
    explicit BareTextures(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~BareTextures() {
        for (const Slot& s : _slots) {
            if (s.texture != nullptr) {
                SDL_DestroyTexture(s.texture);
            }
        }
    }
    // A copy would hold the same texture pointers and destroy them a second time.
    BareTextures(const BareTextures&) = delete;
    BareTextures& operator=(const BareTextures&) = delete;

    // Writes the picture into the slot's texture, made (again) when it is new or of another size.
    // An opaque picture (every alpha full) drawn at full alpha needs no blending: a bare program
    // knows that of its pictures ahead.
    void Upload(int slot, const DrawRecording::Picture& p, bool opaque) {
        // Slots arrive in no fixed order, so the list grows to reach the one asked for; those in
        // between stay empty with a null texture. The slot must be 0 or more.
        if (slot >= static_cast<int>(_slots.size())) {
            _slots.resize(static_cast<std::size_t>(slot) + 1);
        }
        Slot& s = _slots[static_cast<std::size_t>(slot)];
        // A texture's size is fixed when it is made, so a new size needs a new texture; with the
        // same size only the pixels are replaced.
        if (s.texture == nullptr || s.width != p.width || s.height != p.height) {
            if (s.texture != nullptr) {
                SDL_DestroyTexture(s.texture);
            }
            s.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STATIC, p.width, p.height);
            s.width = p.width;
            s.height = p.height;
            // Set together with the real blend mode below: Get compares against this flag and
            // calls SDL only on a difference, so the two must agree from the start.
            s.blending = true;
            if (s.texture != nullptr) {
                SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
            }
        }
        // When creation failed the slot stays null: Get then returns nullptr, its quads are
        // skipped, and the next upload tries to create the texture again.
        if (s.texture != nullptr) {
            // The last argument is the length of a row in bytes: the rows are packed, four bytes a
            // pixel, so a picture 100 wide has rows of 400.
            SDL_UpdateTexture(s.texture, nullptr, p.rgba.data(), p.width * 4);
        }
        // Only noted here; Get switches the blend mode at the next draw, when the alpha is known
        // too.
        s.opaque = opaque;
    }

    // A recording can release a slot that was never uploaded in the replay, such as one the engine
    // filled in unrecorded frames and dropped in a recorded one, so unknown and empty slots are
    // ignored. Resetting the slot lets a later Upload start afresh.
    void Release(int slot) {
        if (slot >= 0 && slot < static_cast<int>(_slots.size())) {
            Slot& s = _slots[static_cast<std::size_t>(slot)];
            if (s.texture != nullptr) {
                SDL_DestroyTexture(s.texture);
            }
            s = {};
        }
    }

    // The slot's texture set to blend unless an opaque picture is drawn at full alpha.
    SDL_Texture* Get(int slot, Uint8 alpha, int* width, int* height) {
        // Plain-colour quads come with slot -1 and leave here; width and height are written only
        // when a texture is returned.
        if (slot < 0 || slot >= static_cast<int>(_slots.size())) {
            return nullptr;
        }
        Slot& s = _slots[static_cast<std::size_t>(slot)];
        if (s.texture == nullptr) {
            return nullptr;
        }
        // An opaque picture at alpha 255 is copied without blending; the same picture at alpha 128
        // needs blending again, so the mode can change from draw to draw.
        const bool blend = !s.opaque || alpha != 255;
        if (blend != s.blending) {
            SDL_SetTextureBlendMode(s.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            s.blending = blend;
        }
        *width = s.width;
        *height = s.height;
        return s.texture;
    }

private:
    // One device texture with the size it was made at and the blend mode last set on it.
    struct Slot {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool opaque = false;
        bool blending = true;
    };
    SDL_Renderer* _renderer;
    // Indexed by the recording's slot number.
    std::vector<Slot> _slots;
};

namespace {

// Draws one quad in one of three ways: a filled rectangle or a texture copy when its sides follow
// the axes, two triangles otherwise. `h` is the output height, needed because quads have y
// pointing up and SDL has it pointing down.
void DrawQuadBare(SDL_Renderer* renderer, BareTextures& textures, const DrawOp& op, float h) {
    const Uint8 r = ColorByte(op.color.r), g = ColorByte(op.color.g), b = ColorByte(op.color.b),
                a = ColorByte(op.color.a);
    if (a == 0) {
        return;  // nothing to see: no program draws it
    }
    // Get leaves these alone when there is no texture, so the division by them further down still
    // works for a plain-colour quad.
    int tw = 1;
    int th = 1;
    SDL_Texture* t = textures.Get(op.slot, a, &tw, &th);
    // A slot without a texture has nothing to draw. Past this point a null `t` means a
    // plain-colour quad.
    if (op.slot >= 0 && t == nullptr) {
        return;
    }
    const engine::ScreenQuad& q = op.quad;
    // Corners 0-1 and 2-3 must share a y, 0-3 and 1-2 an x. The comparison is exact, so even a
    // slight rotation goes to the triangles below.
    const bool axisAligned =
        q.position[0].y == q.position[1].y && q.position[2].y == q.position[3].y &&
        q.position[0].x == q.position[3].x && q.position[1].x == q.position[2].x;
    if (axisAligned) {
        // Whole pixels, as a careful SDL program draws unscaled pictures.
        const int x0 = static_cast<int>(std::lround(std::min(q.position[0].x, q.position[1].x)));
        const int x1 = static_cast<int>(std::lround(std::max(q.position[0].x, q.position[1].x)));
        const int y0 =
            static_cast<int>(std::lround(h - std::max(q.position[0].y, q.position[3].y)));
        const int y1 =
            static_cast<int>(std::lround(h - std::min(q.position[0].y, q.position[3].y)));
        // The edges are rounded, not the size, so two quads that share an edge still meet without
        // a gap. From x 10.4 to 20.6 gives 10 to 21, a width of 11. With h 600, y from 100 to 150
        // becomes 450 to 500.
        const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
        if (t == nullptr) {
            // Set for each fill because a Clear op leaves the renderer's draw blend mode at none.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, r, g, b, a);
            SDL_RenderFillRect(renderer, &dst);
            return;
        }
        // The uv values are in texture pixels. The source rectangle takes the smaller corner and a
        // positive size, so its direction is lost here and restored by the flips below.
        const SDL_Rect src{static_cast<int>(std::lround(std::min(q.uv[0].x, q.uv[1].x))),
                           static_cast<int>(std::lround(std::min(q.uv[0].y, q.uv[3].y))),
                           static_cast<int>(std::lround(std::fabs(q.uv[1].x - q.uv[0].x))),
                           static_cast<int>(std::lround(std::fabs(q.uv[3].y - q.uv[0].y)))};
        // Reversed positions and reversed uv cancel out; only one of the two mirrors the picture.
        // For y the uv comparison is turned round, since v grows downwards: corner 0 at y 150 with
        // v 0 and corner 3 at y 100 with v 50 is upright.
        const bool mirrorX = (q.position[1].x < q.position[0].x) != (q.uv[1].x < q.uv[0].x);
        const bool mirrorY = (q.position[3].y < q.position[0].y) != (q.uv[3].y > q.uv[0].y);
        // A texture keeps its tint and alpha from the last draw, so both are set each time.
        SDL_SetTextureColorMod(t, r, g, b);
        SDL_SetTextureAlphaMod(t, a);
        const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0) {
            SDL_RenderCopy(renderer, t, &src, &dst);
        } else {
            SDL_RenderCopyEx(renderer, t, &src, &dst, 0.0, nullptr,
                             static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {q.position[i].x, h - q.position[i].y};
        v[i].color = {r, g, b, a};
        // SDL_RenderGeometry takes texture coordinates from 0 to 1: pixel 32 of a texture 64 wide
        // becomes 0.5.
        v[i].tex_coord = {q.uv[i].x / static_cast<float>(tw), q.uv[i].y / static_cast<float>(th)};
    }
    if (t != nullptr) {
        // The tint is in the vertex colours on this path, so whatever an earlier axis-aligned draw
        // left on the texture is set back to neutral.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, t, v, 4, kIndices, 6);
}

// A clip on whole pixels covering the rectangle (y down); an empty one clips everything away.
void SetClipBare(SDL_Renderer* renderer, const engine::ScreenRect& c, float h) {
    // Edges are rounded outwards so that partly covered pixels stay inside: x 10.3 with width 20.4
    // runs from 10 to 31.
    const int x0 = static_cast<int>(std::floor(c.x));
    const int x1 = static_cast<int>(std::ceil(c.x + c.width));
    const int top = static_cast<int>(std::floor(h - (c.y + c.height)));
    const int bottom = static_cast<int>(std::ceil(h - c.y));
    const SDL_Rect rect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    if (rect.w == 0 || rect.h == 0) {
        const SDL_Rect nothing{-2, -2, 1, 1};  // SDL reads an empty clip as none
        SDL_RenderSetClipRect(renderer, &nothing);
        return;
    }
    SDL_RenderSetClipRect(renderer, &rect);
}

}  // namespace

// --- the recording ---

RecordingBackend::RecordingBackend(engine::RenderBackend& inner, DrawRecording& out)
    : _inner(inner), _out(out) {
    // _frame is cleared and refilled, never replaced, so this room is kept from frame to frame.
    _frame.ops.reserve(1024);
}

void RecordingBackend::BeginFrame(engine::Color clear) {
    _frameStart = Clock::now();
    _inner.BeginFrame(clear);
    _frame.clear = clear;
    _frame.tag = 0;
    _frame.ops.clear();
    _frame.ahead.clear();
    // Uploads carried over from left-out frames wait here until a frame is recorded. `ahead` was
    // just cleared, so the swap also empties _carried.
    if (_recording) {
        _frame.ahead.swap(_carried);
    }
}

void RecordingBackend::Clear(engine::Color color) {
    _inner.Clear(color);
    Add({DrawOp::Kind::Clear, -1, -1, {}, {}, color});
}

void RecordingBackend::DrawQuad(const std::shared_ptr<engine::Texture>& texture,
                                const engine::ScreenQuad& quad, engine::Color color) {
    // Slot -1 makes the replay fill the quad with its colour.
    if (!texture) {
        _inner.DrawQuad(texture, quad, color);
        Add({DrawOp::Kind::Quad, -1, -1, quad, {}, color});
        return;
    }
    if (color.a <= 0.0f || texture->GetWidth() == 0 || texture->GetHeight() == 0) {
        _inner.DrawQuad(texture, quad, color);
        return;  // the engine neither uploads nor draws it
    }
    // Follow has to run before the inner draw, which may upload the texture and let its pixels go.
    Known& known = Follow(texture);
    const std::uint64_t revision = texture->Revision();
    _inner.DrawQuad(texture, quad, color);
    if (!_recording) {
        return;
    }
    if (known.recordedRevision != revision) {
        // On the engine's device since a frame that was not recorded: its pixels may be back in
        // their file, decoded again for the copy and let go again (all of it the recorder's).
        const auto start = Clock::now();
        // Asked before CopyPicture, whose call to Pixels brings them into memory and would hide
        // the answer.
        const bool inFile = !texture->PixelsInMemory();
        _frame.ahead.push_back({known.slot, CopyPicture(*texture)});
        if (inFile) {
            texture->ReleasePixels();
        }
        known.recordedRevision = revision;
        _ownMs += MillisecondsSince(start);
    }
    _frame.ops.push_back({DrawOp::Kind::Quad, known.slot, -1, quad, {}, color});
}

RecordingBackend::Known& RecordingBackend::Follow(const std::shared_ptr<engine::Texture>& texture) {
    // The engine's device cache knows textures by address and makes a new device texture when
    // the address belongs to another one now.
    Known& known = _known[texture.get()];
    // A new map entry has slot -1. For an address used again, the old weak pointer has expired and
    // locks to null, which differs from the texture too.
    if (known.slot < 0 || known.source.lock() != texture) {
        if (known.slot >= 0 && _recording) {
            // The address belongs to another picture now: the engine lets go of the old one's.
            _frame.ops.push_back({DrawOp::Kind::Release, known.slot, -1, {}, {}, {}});
        }
        // Slot numbers are never used twice, and the zero revisions make the check below see an
        // upload as due.
        known = {texture, _slots++, 0, 0};
    }
    const std::uint64_t revision = texture->Revision();
    // Tracked even while recording is off. If revision 3 is uploaded then, deviceRevision becomes
    // 3 and recordedRevision stays 0; the first recorded draw sees the gap and adds the picture to
    // `ahead`.
    if (known.deviceRevision != revision) {
        known.deviceRevision = revision;  // the engine uploads it now
        if (_recording) {
            // Copied before the engine's upload lets a file's pixels go: the decoding is the
            // engine's own (its upload needs the pixels), the copy is the recorder's.
            texture->Pixels();
            const auto start = Clock::now();
            _frame.ops.push_back(
                {DrawOp::Kind::Upload, known.slot, CopyPicture(*texture), {}, {}, {}});
            known.recordedRevision = revision;
            _ownMs += MillisecondsSince(start);
        }
    }
    return known;
}

void RecordingBackend::Prepare(const std::shared_ptr<engine::Texture>& texture) {
    // Empty textures are left out as in DrawQuad, and Follow again comes before the inner call
    // while the pixels can still be copied.
    if (texture && texture->GetWidth() > 0 && texture->GetHeight() > 0) {
        Follow(texture);
    }
    _inner.Prepare(texture);
}

void RecordingBackend::SetClip(const engine::ScreenRect* clip) {
    _inner.SetClip(clip);
    Add(clip != nullptr ? DrawOp{DrawOp::Kind::Clip, -1, -1, {}, *clip, {}}
                        : DrawOp{DrawOp::Kind::Unclip, -1, -1, {}, {}, {}});
}

void RecordingBackend::EndFrame() {
    // Ends the drawing time and starts the present time; the sweep and the copying after the
    // present go to _ownMs.
    const auto present = Clock::now();
    _drawMs = std::chrono::duration<double, std::milli>(present - _frameStart).count();
    _inner.EndFrame();
    const auto presented = Clock::now();
    _presentMs = std::chrono::duration<double, std::milli>(presented - present).count();
    _frame.released.clear();
    // Counts unrecorded frames as well, so that the sweep falls on the same frames as the
    // engine's.
    if (++_frames % engine::SdlRenderBackend::kStaleTextureSweepFrames == 0) {
        // As the engine's cache does after presenting: the textures of pictures that are gone.
        for (auto it = _known.begin(); it != _known.end();) {
            if (it->second.source.expired()) {
                _frame.released.push_back(it->second.slot);
                it = _known.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (_recording) {
        // Copied rather than moved, so that _frame keeps its allocated room.
        _out.frames.push_back(_frame);
    }
    _ownMs += MillisecondsSince(presented);
}

double RecordingBackend::TakeOwnMs() {
    const double ms = _ownMs;
    _ownMs = 0.0;
    return ms;
}

// The textures let go of after a left-out frame stay with the bare loop: it keeps more, no slower.
void RecordingBackend::DiscardLastFrame() {
    if (_out.frames.empty()) {
        return;
    }
    DrawFrame& last = _out.frames.back();
    // These slots are already marked as recorded and would not be copied again, so their uploads
    // must be carried on. The frame's `ahead` goes before its ops: if slot 3 got picture 5 ahead
    // and picture 8 during the frame, 8 is written last and stays.
    _carried.insert(_carried.begin(), last.ahead.begin(), last.ahead.end());
    for (const DrawOp& op : last.ops) {
        if (op.kind == DrawOp::Kind::Upload) {
            _carried.push_back({op.slot, op.picture});
        }
    }
    // Only the frame goes; its pictures stay in the recording, so the carried indices remain
    // valid.
    _out.frames.pop_back();
}

// Call after EndFrame, which stores the frame. It tags the newest kept frame, which is not the one
// just drawn if recording was off.
void RecordingBackend::TagLastFrame(int tag) {
    if (!_out.frames.empty()) {
        _out.frames.back().tag = tag;
    }
}

// Appends a full copy of the pixels, so later changes to the texture do not reach the recording,
// and returns its index.
int RecordingBackend::CopyPicture(const engine::Texture& texture) {
    const auto& pixels = texture.Pixels();
    _out.pictures.push_back({texture.GetWidth(), texture.GetHeight(), texture.GetName(), pixels});
    return static_cast<int>(_out.pictures.size()) - 1;
}

// Lists only uploads among the ops; those made ahead of the clock are not included.
std::string UploadsIn(const DrawRecording& recording, const DrawFrame& frame) {
    std::string uploaded;
    for (const DrawOp& op : frame.ops) {
        if (op.kind == DrawOp::Kind::Upload) {
            const auto& p = recording.pictures[static_cast<std::size_t>(op.picture)];
            uploaded += (uploaded.empty() ? "" : ", ") + (p.name.empty() ? "(unnamed)" : p.name) +
                        " " + std::to_string(p.width) + "x" + std::to_string(p.height);
        }
    }
    return uploaded;
}

void RecordingBackend::Add(const DrawOp& op) {
    if (_recording) {
        _frame.ops.push_back(op);
    }
}

// --- the bare loop ---

BareReplayer::BareReplayer(SDL_Renderer* renderer, int height, bool ownEvents)
    : _renderer(renderer),
      _height(static_cast<float>(height)),
      _ownEvents(ownEvents),
      _textures(std::make_unique<BareTextures>(renderer)) {}

// Defined here because the header only declares BareTextures, and destroying the unique_ptr needs
// the complete type.
BareReplayer::~BareReplayer() = default;

// Needs _opaque to have an entry for the picture, which Replay sees to before its first upload.
void BareReplayer::Upload(const DrawRecording& recording, int slot, int picture) {
    const auto p = static_cast<std::size_t>(picture);
    _textures->Upload(slot, recording.pictures[p], _opaque[p]);
}

// The opacity list grows from where the last call stopped, so repeated calls scan only new
// pictures. A replayer must therefore stay with one recording, which may grow between calls.
void BareReplayer::Replay(const DrawRecording& recording, std::size_t from, std::size_t to,
                          const std::function<void(std::size_t, double)>& timed) {
    // Whether a picture needs blending a bare program knows ahead: found outside the clock.
    for (std::size_t i = _opaque.size(); i < recording.pictures.size(); ++i) {
        _opaque.push_back(AllOpaque(recording.pictures[i].rgba));
    }
    // An end past the last frame is cut back; if `from` is not below it, nothing is drawn.
    to = std::min(to, recording.frames.size());
    for (std::size_t i = from; i < to; ++i) {
        const DrawFrame& frame = recording.frames[i];
        for (const SlotUpload& u : frame.ahead) {
            Upload(recording, u.slot, u.picture);
        }
        const auto start = std::chrono::steady_clock::now();
        if (_ownEvents) {
            SDL_Event e;
            while (SDL_PollEvent(&e) != 0) {
            }
        } else {
            SDL_PumpEvents();  // the queue belongs to the engine sharing the window
        }
        // SDL keeps the clip between frames, so one left by the previous frame would cut this
        // frame's ops.
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_SetRenderDrawColor(_renderer, ColorByte(frame.clear.r), ColorByte(frame.clear.g),
                               ColorByte(frame.clear.b), 255);
        SDL_RenderClear(_renderer);
        for (const DrawOp& op : frame.ops) {
            switch (op.kind) {
                case DrawOp::Kind::Clear:
                    // A filled rectangle is used because it keeps to the current clip, which
                    // SDL_RenderClear ignores. With blending off the colour replaces what is
                    // there, alpha included.
                    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(_renderer, ColorByte(op.color.r), ColorByte(op.color.g),
                                           ColorByte(op.color.b), ColorByte(op.color.a));
                    SDL_RenderFillRect(_renderer, nullptr);
                    break;
                case DrawOp::Kind::Clip:
                    SetClipBare(_renderer, op.clip, _height);
                    break;
                case DrawOp::Kind::Unclip:
                    SDL_RenderSetClipRect(_renderer, nullptr);
                    break;
                case DrawOp::Kind::Upload:
                    Upload(recording, op.slot, op.picture);
                    break;
                case DrawOp::Kind::Release:
                    _textures->Release(op.slot);
                    break;
                case DrawOp::Kind::Quad:
                    DrawQuadBare(_renderer, *_textures, op, _height);
                    break;
            }
        }
        SDL_RenderPresent(_renderer);
        // Done after the present but before the clock is read, so freeing textures counts towards
        // the frame's time.
        for (const int slot : frame.released) {
            _textures->Release(slot);
        }
        // The time is worked out before the callback runs, so the callback's own work is not
        // counted.
        timed(i, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    }
}

std::vector<double> ReplayBare(const DrawRecording& recording, int width, int height) {
    std::vector<double> times;
    // SDL reads this hint when a renderer is created, so it must be set before that.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");  // as the engine's window asks
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        return times;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = CreateBareRenderer(window);
    // Covers a failed window as well, since CreateBareRenderer returns nullptr for a null window.
    if (renderer == nullptr) {
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return times;
    }
    {
        // The inner block ends the replayer, and with it its textures, before the renderer they
        // belong to is destroyed.
        BareReplayer replayer(renderer, height, true);
        times.reserve(recording.frames.size());
        replayer.Replay(recording, 0, recording.frames.size(),
                        [&](std::size_t, double ms) { times.push_back(ms); });
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    // SDL counts subsystem starts, so this undoes only the start above and video stays up for
    // another user in the process.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return times;
}

}  // namespace bench
