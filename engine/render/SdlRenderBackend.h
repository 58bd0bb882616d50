#pragma once

// Internal to the engine: the SDL renderer behind RenderBackend. Game code never includes this.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class SdlRenderBackend : public RenderBackend {
public:
    // Draws with `renderer` (owned by the caller, which outlives this backend) into the
    // letterboxed area set by SetViewport.
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    ~SdlRenderBackend() override;

    // A picture in memory drawn by SDL's software renderer: needs no display and no video driver.
    static std::unique_ptr<SdlRenderBackend> CreateOffscreen(int width, int height);

    void SetViewport(int x, int y, int width, int height);
    // The window's picture is gone (the renderer's targets were reset, or the window was exposed):
    // the next frames draw everything again, letterbox bars included.
    void ContentLost();
    // The device lost its textures as well (it was reset): each is made and uploaded again at its
    // next draw, a file's picture decoded again from its file.
    void TexturesLost();
    void SetPresentEnabled(bool present) { _present = present; }
    // Runs `work` once, when the next frame has been drawn and is about to be presented.
    void SetBeforePresent(std::function<void()> work) { _beforePresent = std::move(work); }
    std::string RendererName() const;

    // Every this many frames the device textures of pictures that are gone are let go of.
    static constexpr std::uint64_t kStaleTextureSweepFrames = 300;

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    void BeginFrame(Color clear) override;
    void Clear(Color color) override;
    void DrawQuad(const std::shared_ptr<Texture>& texture, const ScreenQuad& quad,
                  Color color) override;
    void Prepare(const std::shared_ptr<Texture>& texture) override;
    void SetClip(const ScreenRect* clip) override;
    void EndFrame() override;
    std::shared_ptr<Texture> ReadFrame() override;

private:
    struct CachedTexture {
        std::weak_ptr<Texture> source;
        SDL_Texture* texture = nullptr;
        std::uint64_t revision = 0;
        int width = 0;
        int height = 0;
        bool opaque = false;   // every pixel's alpha is full
        bool blending = true;  // the blend mode set on the device texture
    };
    // The device texture for `texture`, uploaded if new or changed; nullptr on failure.
    CachedTexture* Upload(const std::shared_ptr<Texture>& texture);
    // Blends the texture over what is drawn unless it covers it anyway (opaque pixels drawn
    // with full alpha), which spares the device reading the picture back for every pixel.
    void SetBlending(CachedTexture& cached, bool blend);
    void DropStaleTextures();

    SDL_Renderer* _renderer;
    SDL_Surface* _ownedSurface = nullptr;  // offscreen only
    bool _ownsRenderer = false;
    bool _present = true;
    std::function<void()> _beforePresent;
    int _x = 0;
    int _y = 0;
    int _width = 0;
    int _height = 0;
    int _outW = 0;  // the renderer's output size the bars were drawn for
    int _outH = 0;
    // Frames that still draw the letterbox bars: enough for each buffer of a triple-buffered swap.
    static constexpr int kBarFrames = 3;
    int _barFrames = kBarFrames;
    std::uint64_t _frames = 0;
    std::unordered_map<const Texture*, CachedTexture> _textures;
};

}  // namespace engine
