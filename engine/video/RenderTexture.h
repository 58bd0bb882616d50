#pragma once

#include <string>

#include "engine/render/Texture.h"

namespace engine {

// A texture that something renders into (a video player's frames), shown by a RawImage. Release()
// frees its pixels; it can be used again after Create().
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits, std::string name = {});

    int GetDepth() const { return _depth; }
    bool IsCreated() const { return _created; }
    void Create();
    void Release();

private:
    int _requestedWidth;
    int _requestedHeight;
    int _depth;
    bool _created = true;
};

}  // namespace engine
