#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

// A rectangle of pixels in a texture (top-left origin) in whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The frame list of a sheet:
//   {"pixelsPerUnit": 100,
//    "frames": [{"name": "idle_00", "rect": [x, y, w, h], "pivot": [0.5, 0]}, ...]}
// rect is in pixels from the picture's top-left; pivot is optional (centre). Returns nullopt and
// sets `error` (naming the key) when the text is not such a list or a rectangle leaves the picture.
struct SpriteFrameDef {
    std::string name;
    PixelRect rect;
    Vector2 pivot{0.5f, 0.5f};
};
struct SpriteFrameList {
    float pixelsPerUnit = 100.0f;
    std::vector<SpriteFrameDef> frames;
};
std::optional<SpriteFrameList> ParseSpriteFrameList(std::string_view json, int imageWidth,
                                                    int imageHeight, std::string& error);

}  // namespace engine
