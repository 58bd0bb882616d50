#pragma once

// What a benchmark needs to set the engine's picture beside a bare SDL2 program drawing the same
// content: a render backend that passes every call on to the window's and keeps each frame's
// draw list (clears, clips, textured quads with their tints, and a copy of every picture in the
// state it was drawn in), and a bare SDL2 loop that draws those lists again, frame by frame, with
// nothing but SDL calls (SDL_RenderCopy on whole pixels for axis-aligned pictures, geometry for
// the rest). The bare loop thereby draws exactly what the engine drew, at the same sizes.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

namespace bench {

struct DrawOp {
    enum class Kind : std::uint8_t { Clear, Clip, Unclip, Quad };
    Kind kind = Kind::Quad;
    int picture = -1;  // index into DrawRecording::pictures; -1 is a plain colour
    engine::ScreenQuad quad{};
    engine::ScreenRect clip{};
    engine::Color color{};
};

struct DrawFrame {
    engine::Color clear{};
    std::vector<DrawOp> ops;
};

struct DrawRecording {
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };
    std::vector<Picture> pictures;
    std::vector<DrawFrame> frames;
};

// Passes everything on to `inner`; while Recording() is on, keeps each frame.
class RecordingBackend : public engine::RenderBackend {
public:
    RecordingBackend(engine::RenderBackend& inner, DrawRecording& out) : _inner(inner), _out(out) {
        _frame.ops.reserve(1024);
    }
    void SetRecording(bool on) { _recording = on; }

    int Width() const override { return _inner.Width(); }
    int Height() const override { return _inner.Height(); }
    void BeginFrame(engine::Color clear) override {
        _inner.BeginFrame(clear);
        _frame.clear = clear;
        _frame.ops.clear();
    }
    void Clear(engine::Color color) override {
        _inner.Clear(color);
        Add({DrawOp::Kind::Clear, -1, {}, {}, color});
    }
    void DrawQuad(const std::shared_ptr<engine::Texture>& texture, const engine::ScreenQuad& quad,
                  engine::Color color) override {
        _inner.DrawQuad(texture, quad, color);
        if (_recording) {
            Add({DrawOp::Kind::Quad, PictureOf(texture.get()), quad, {}, color});
        }
    }
    void SetClip(const engine::ScreenRect* clip) override {
        _inner.SetClip(clip);
        Add(clip != nullptr ? DrawOp{DrawOp::Kind::Clip, -1, {}, *clip, {}}
                            : DrawOp{DrawOp::Kind::Unclip, -1, {}, {}, {}});
    }
    void EndFrame() override {
        _inner.EndFrame();
        if (_recording) {
            _out.frames.push_back(_frame);
        }
    }
    std::shared_ptr<engine::Texture> ReadFrame() override { return _inner.ReadFrame(); }

private:
    void Add(const DrawOp& op) {
        if (_recording) {
            _frame.ops.push_back(op);
        }
    }
    // The picture as it is now, copied the first time each state of it is drawn.
    int PictureOf(const engine::Texture* texture) {
        if (texture == nullptr) {
            return -1;
        }
        const auto key = std::make_pair(texture, texture->Revision());
        if (auto it = _pictures.find(key); it != _pictures.end()) {
            return it->second;
        }
        const int index = static_cast<int>(_out.pictures.size());
        _out.pictures.push_back({texture->GetWidth(), texture->GetHeight(), texture->Pixels()});
        _pictures.emplace(key, index);
        return index;
    }

    engine::RenderBackend& _inner;
    DrawRecording& _out;
    DrawFrame _frame;
    bool _recording = false;
    std::map<std::pair<const engine::Texture*, std::uint64_t>, int> _pictures;
};

inline Uint8 ColorByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Draws the recorded frames in a window of their size with bare SDL2 and returns each frame's
// time in milliseconds (empty when no window could be made).
inline std::vector<double> ReplayBare(const DrawRecording& recording, int width, int height) {
    std::vector<double> times;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        return times;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window != nullptr && renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return times;
    }
    std::vector<SDL_Texture*> textures;
    for (const DrawRecording::Picture& p : recording.pictures) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, p.width, p.height);
        if (t != nullptr) {
            SDL_UpdateTexture(t, nullptr, p.rgba.data(), p.width * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
        textures.push_back(t);
    }
    const float h = static_cast<float>(height);
    times.reserve(recording.frames.size());
    for (const DrawFrame& frame : recording.frames) {
        const auto start = std::chrono::steady_clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, ColorByte(frame.clear.r), ColorByte(frame.clear.g),
                               ColorByte(frame.clear.b), 255);
        SDL_RenderClear(renderer);
        for (const DrawOp& op : frame.ops) {
            const Uint8 r = ColorByte(op.color.r), g = ColorByte(op.color.g),
                        b = ColorByte(op.color.b), a = ColorByte(op.color.a);
            switch (op.kind) {
                case DrawOp::Kind::Clear:
                    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(renderer, r, g, b, a);
                    SDL_RenderFillRect(renderer, nullptr);
                    break;
                case DrawOp::Kind::Clip: {
                    const SDL_Rect c{static_cast<int>(op.clip.x),
                                     static_cast<int>(h - op.clip.y - op.clip.height),
                                     static_cast<int>(op.clip.width),
                                     static_cast<int>(op.clip.height)};
                    SDL_RenderSetClipRect(renderer, &c);
                    break;
                }
                case DrawOp::Kind::Unclip:
                    SDL_RenderSetClipRect(renderer, nullptr);
                    break;
                case DrawOp::Kind::Quad: {
                    if (a == 0) {
                        break;  // nothing to see: no program draws it
                    }
                    const engine::ScreenQuad& q = op.quad;
                    SDL_Texture* t = op.picture >= 0 ? textures[op.picture] : nullptr;
                    const bool axisAligned =
                        q.position[0].y == q.position[1].y && q.position[2].y == q.position[3].y &&
                        q.position[0].x == q.position[3].x && q.position[1].x == q.position[2].x;
                    if (axisAligned) {
                        // Whole pixels, as a careful SDL program draws unscaled pictures.
                        const int x0 = static_cast<int>(
                            std::lround(std::min(q.position[0].x, q.position[1].x)));
                        const int x1 = static_cast<int>(
                            std::lround(std::max(q.position[0].x, q.position[1].x)));
                        const int y0 = static_cast<int>(
                            std::lround(h - std::max(q.position[0].y, q.position[3].y)));
                        const int y1 = static_cast<int>(
                            std::lround(h - std::min(q.position[0].y, q.position[3].y)));
                        const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
                        if (t == nullptr) {
                            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                            SDL_SetRenderDrawColor(renderer, r, g, b, a);
                            SDL_RenderFillRect(renderer, &dst);
                            break;
                        }
                        const SDL_Rect src{
                            static_cast<int>(std::lround(std::min(q.uv[0].x, q.uv[1].x))),
                            static_cast<int>(std::lround(std::min(q.uv[0].y, q.uv[3].y))),
                            static_cast<int>(std::lround(std::fabs(q.uv[1].x - q.uv[0].x))),
                            static_cast<int>(std::lround(std::fabs(q.uv[3].y - q.uv[0].y)))};
                        const bool mirrorX =
                            (q.position[1].x < q.position[0].x) != (q.uv[1].x < q.uv[0].x);
                        const bool mirrorY =
                            (q.position[3].y < q.position[0].y) != (q.uv[3].y > q.uv[0].y);
                        SDL_SetTextureColorMod(t, r, g, b);
                        SDL_SetTextureAlphaMod(t, a);
                        const int flip =
                            (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
                        if (flip == 0) {
                            SDL_RenderCopy(renderer, t, &src, &dst);
                        } else {
                            SDL_RenderCopyEx(renderer, t, &src, &dst, 0.0, nullptr,
                                             static_cast<SDL_RendererFlip>(flip));
                        }
                        break;
                    }
                    int tw = 1;
                    int th = 1;
                    if (t != nullptr) {
                        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
                    }
                    SDL_Vertex v[4];
                    for (int i = 0; i < 4; ++i) {
                        v[i].position = {q.position[i].x, h - q.position[i].y};
                        v[i].color = {r, g, b, a};
                        v[i].tex_coord = {q.uv[i].x / static_cast<float>(tw),
                                          q.uv[i].y / static_cast<float>(th)};
                    }
                    const int indices[6] = {0, 1, 2, 0, 2, 3};
                    SDL_RenderGeometry(renderer, t, v, 4, indices, 6);
                    break;
                }
            }
        }
        SDL_RenderPresent(renderer);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    for (SDL_Texture* t : textures) {
        if (t != nullptr) {
            SDL_DestroyTexture(t);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return times;
}

}  // namespace bench
