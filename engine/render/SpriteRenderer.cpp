/*
 * Works out where a sprite's rectangle lies in the world and in its texture, and enters the
 * renderer in the RenderSystem while it is enabled. Both corner methods use the same order, so
 * index i of one belongs to index i of the other.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

bool SpriteRenderer::GetWorldCorners(Vector3 corners[4]) const {
    if (!_sprite) {
        return false;
    }
    const Vector2 size = _sprite->GetWorldSize();
    const Vector2 pivot = _sprite->GetPivot();
    // The pivot lands on the object's origin: size 2 x 1 with pivot (0.5, 0) spans x -1 to 1 and y
    // 0 to 1.
    const float left = -pivot.x * size.x;
    const float bottom = -pivot.y * size.y;
    const Affine world = GetTransform().LocalToWorld();
    corners[0] = world.TransformPoint({left, bottom, 0.0f});
    corners[1] = world.TransformPoint({left + size.x, bottom, 0.0f});
    corners[2] = world.TransformPoint({left + size.x, bottom + size.y, 0.0f});
    corners[3] = world.TransformPoint({left, bottom + size.y, 0.0f});
    return true;
}

// Needs a sprite, so call it after GetWorldCorners has returned true. The results are in pixels,
// not 0 to 1.
void SpriteRenderer::GetTextureCorners(Vector2 uv[4]) const {
    const PixelRect& r = _sprite->GetRect();
    float l = static_cast<float>(r.x);
    float rt = static_cast<float>(r.x + r.width);
    float top = static_cast<float>(r.y);
    float bottom = static_cast<float>(r.y + r.height);
    if (_flipX) {
        std::swap(l, rt);
    }
    if (_flipY) {
        std::swap(top, bottom);
    }
    uv[0] = {l, bottom};
    uv[1] = {rt, bottom};
    uv[2] = {rt, top};
    uv[3] = {l, top};
}

void SpriteRenderer::OnEnable() {
    Engine::Current().GetSystem<RenderSystem>().AddRenderer(*this);
}
void SpriteRenderer::OnDisable() {
    if (auto* system = Engine::Current().FindSystem<RenderSystem>()) {
        system->RemoveRenderer(*this);
    }
}

}  // namespace engine
