#pragma once

// What a benchmark needs to set the engine's picture beside a bare SDL2 program drawing the same
// content: a render backend that passes every call on to the window's and keeps each frame's
// draw list (clears, clips, textured quads with their tints, and the pictures' uploads with a
// copy of what was uploaded), and a bare SDL2 loop that draws those lists again, frame by frame,
// with nothing but SDL calls (SDL_RenderCopy on whole pixels for axis-aligned pictures, geometry
// for the rest). The bare loop thereby draws exactly what the engine drew, at the same sizes, and
// uploads a picture in the frame in which the engine's device cache uploaded it: when it was new
// or had changed since it was last drawn. A picture the engine had uploaded before the recorded
// frames (or in frames left out) is uploaded by the bare loop before its clock starts.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"
#include "support/BenchSupport.h"

struct SDL_Renderer;

namespace bench {

struct DrawOp {
    enum class Kind : std::uint8_t { Clear, Clip, Unclip, Quad, Upload, Release };
    Kind kind = Kind::Quad;
    int slot = -1;     // the device texture drawn or written (-1: a plain colour)
    int picture = -1;  // Upload: index into DrawRecording::pictures
    engine::ScreenQuad quad{};
    engine::ScreenRect clip{};
    engine::Color color{};
};

// An upload made outside the frame's clock: slot `slot` gets picture `picture`.
struct SlotUpload {
    int slot = -1;
    int picture = -1;
};

struct DrawFrame {
    engine::Color clear{};
    int tag = 0;  // which part of the program drew it (the benchmark's own numbering)
    std::vector<SlotUpload> ahead;
    std::vector<DrawOp> ops;
    std::vector<int> released;  // slots whose device textures the engine let go of after presenting
};

struct DrawRecording {
    struct Picture {
        int width = 0;
        int height = 0;
        std::string name;
        std::vector<std::uint8_t> rgba;
    };
    std::vector<Picture> pictures;
    std::vector<DrawFrame> frames;
};

// Passes everything on to `inner`; while recording is on, keeps each frame in `out`. It follows
// every draw and frame, recorded or not, to know what the engine's device cache holds (its
// textures, uploads and the textures it lets go of), from the cache's first frame on.
class RecordingBackend : public engine::RenderBackend {
public:
    RecordingBackend(engine::RenderBackend& inner, DrawRecording& out);
    void SetRecording(bool on) { _recording = on; }
    // The last recorded frame is left out: its uploads are made ahead of the next recorded frame.
    void DiscardLastFrame();
    void TagLastFrame(int tag);
    // The recorder's own time since the last call (copying pictures, keeping frames), which the
    // engine's frame time leaves out: the bare loop has no such work.
    double TakeOwnMs();
    // Of the last frame: from its start (BeginFrame) to its present, and the present itself (the
    // device drawing what was queued, and the swap), in milliseconds.
    double LastDrawMs() const { return _drawMs; }
    double LastPresentMs() const { return _presentMs; }

    int Width() const override { return _inner.Width(); }
    int Height() const override { return _inner.Height(); }
    void BeginFrame(engine::Color clear) override;
    void Clear(engine::Color color) override;
    void DrawQuad(const std::shared_ptr<engine::Texture>& texture, const engine::ScreenQuad& quad,
                  engine::Color color) override;
    void Prepare(const std::shared_ptr<engine::Texture>& texture) override;
    void SetClip(const engine::ScreenRect* clip) override;
    void EndFrame() override;
    std::shared_ptr<engine::Texture> ReadFrame() override { return _inner.ReadFrame(); }

private:
    // One texture as the engine's device cache and the recording have it.
    struct Known {
        std::weak_ptr<engine::Texture> source;
        int slot = -1;
        std::uint64_t deviceRevision = 0;    // uploaded by the engine (0: never)
        std::uint64_t recordedRevision = 0;  // what the recording's slot holds (0: nothing)
    };
    // Follows the engine's device cache as the texture is drawn or prepared: a new slot when the
    // address belongs to another texture now, and the upload (recorded while recording) when the
    // engine's device has not got this revision yet.
    Known& Follow(const std::shared_ptr<engine::Texture>& texture);
    int CopyPicture(const engine::Texture& texture);
    void Add(const DrawOp& op);

    engine::RenderBackend& _inner;
    DrawRecording& _out;
    DrawFrame _frame;
    std::vector<SlotUpload> _carried;  // uploads of left-out frames
    bool _recording = false;
    int _slots = 0;
    std::uint64_t _frames = 0;
    std::unordered_map<const engine::Texture*, Known> _known;
    Clock::time_point _frameStart{};
    double _drawMs = 0.0;
    double _presentMs = 0.0;
    double _ownMs = 0.0;
};

// The pictures a recorded frame uploads, as "name WxH, ..." (empty: none).
std::string UploadsIn(const DrawRecording& recording, const DrawFrame& frame);

class BareTextures;

// Draws recorded frames with bare SDL calls on `renderer`, keeping a device texture per slot
// between calls, as a bare program keeps its pictures.
class BareReplayer {
public:
    // `ownEvents`: each frame drains the event queue, as a program of its own does; otherwise the
    // window belongs to an engine that reads the queue, and a frame only pumps it.
    BareReplayer(SDL_Renderer* renderer, int height, bool ownEvents);
    ~BareReplayer();
    BareReplayer(const BareReplayer&) = delete;
    BareReplayer& operator=(const BareReplayer&) = delete;

    // Draws and presents frames [from, to), calling `timed` with each one's index and its time in
    // milliseconds (its uploads ahead made before the clock starts).
    void Replay(const DrawRecording& recording, std::size_t from, std::size_t to,
                const std::function<void(std::size_t, double)>& timed);

private:
    void Upload(const DrawRecording& recording, int slot, int picture);
    void Release(int slot);

    SDL_Renderer* _renderer;
    float _height;
    bool _ownEvents;
    std::unique_ptr<BareTextures> _textures;
    std::vector<bool> _opaque;  // by picture
};

// Draws all the recorded frames in a window of their own of the given size with bare SDL2 and
// returns each one's time in milliseconds (empty when no window could be made).
std::vector<double> ReplayBare(const DrawRecording& recording, int width, int height);

}  // namespace bench
