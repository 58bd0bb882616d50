#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/SpriteFrameList.h"
#include "engine/render/Texture.h"

namespace engine {

// One frame of a sprite sheet: a rectangle of a texture, its pivot (0..1 from the rectangle's
// bottom-left, (0.5, 0.5) is the centre) and its scale in pixels per world unit.
class Sprite {
public:
    Sprite(std::shared_ptr<Texture> texture, PixelRect rect, Vector2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.0f, std::string name = {});

    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    const PixelRect& GetRect() const { return _rect; }
    Vector2 GetPivot() const { return _pivot; }
    float GetPixelsPerUnit() const { return _pixelsPerUnit; }
    const std::string& GetName() const { return _name; }
    // Size in world units (pixels / pixels per unit).
    Vector2 GetWorldSize() const;

private:
    std::shared_ptr<Texture> _texture;
    PixelRect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit;
    std::string _name;
};

// A PNG with its frame list: "Name.png" beside "Name.json". Without the JSON the whole picture
// is one frame. Loaded through Resources (Load<SpriteSheet>("UI/buttons")); Load<Sprite> of the
// same path gives the sheet's first frame.
struct SpriteSheet {
    std::string name;
    std::shared_ptr<Texture> texture;
    std::vector<std::shared_ptr<Sprite>> frames;  // in the order of the frame list
};

// Every frame found at `path`: the frames of the sheet there, or, when the path is a folder, the
// frames of every sheet below it in path order. Empty when there is none (not an error).
std::vector<std::shared_ptr<Sprite>> LoadSpriteFrames(std::string_view path);

// Registers the Texture, SpriteSheet and Sprite loaders with Resources (idempotent).
void RegisterSpriteLoaders();

}  // namespace engine
