#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/ColorTarget.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

class Camera;
struct ScreenQuad;

// Draws a sprite at its object's transform (position, rotation, scale; a mirroring rotation
// mirrors the picture). Higher sorting orders draw on top; equal orders draw farther objects
// (greater z) first, then in the order the renderers were enabled.
class SpriteRenderer : public Component, public ColorTarget {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    Color GetColor() const override { return _color; }
    void SetColor(Color color) override { _color = color; }
    bool GetFlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool GetFlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }
    int GetSortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // The sprite's corners in world space (bottom-left, bottom-right, top-right, top-left).
    // False when there is no sprite.
    bool GetWorldCorners(Vector3 corners[4]) const;
    // The sprite's texture coordinates for those corners, with the flips applied.
    void GetTextureCorners(Vector2 uv[4]) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    std::shared_ptr<Sprite> _sprite;
    Color _color;
    bool _flipX = false;
    bool _flipY = false;
    int _sortingOrder = 0;
    std::uint64_t _sequence = 0;  // set by the render system when enabled
    std::size_t _listSlot = 0;    // place in the render system's list + 1 (0: not in it)
};

}  // namespace engine
