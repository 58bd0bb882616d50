// Sprite sheet frame lists: every accepted frame lies inside the picture.
#include "FuzzInput.h"
#include "engine/render/SpriteFrameList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    // The sheet is taken to be 256 by 128; the bounds checked below must use the same two numbers.
    const auto list = engine::ParseSpriteFrameList(fuzz::Text(data, size), 256, 128, error);
    fuzz::Check(list.has_value() == error.empty(), "an error exactly when nothing is returned");
    if (list) {
        fuzz::Check(list->pixelsPerUnit > 0.0f, "positive scale");
        for (const auto& f : list->frames) {
            fuzz::Check(f.rect.width > 0 && f.rect.height > 0, "frames are not empty");
            // A frame may touch the far edge: x 192 with width 64 reaches 256 and passes, while x
            // 193 with that width aborts.
            fuzz::Check(f.rect.x >= 0 && f.rect.y >= 0 && f.rect.x + f.rect.width <= 256 &&
                            f.rect.y + f.rect.height <= 128,
                        "frames lie inside the picture");
        }
    }
    return 0;
}
