/*
 * Remembers the size asked for at construction, so that pixels dropped by Release() can be sized
 * again by Create(); a flag makes repeated calls do nothing.
 */
#include "engine/video/RenderTexture.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : Texture(width, height, std::move(name)),
      _requestedWidth(width),
      _requestedHeight(height),
      _depth(depthBits) {}

void RenderTexture::Create() {
    if (!_created) {
        Resize(_requestedWidth, _requestedHeight);
        _created = true;
    }
}

void RenderTexture::Release() {
    if (_created) {
        Resize(0, 0);
        _created = false;
    }
}

}  // namespace engine
