#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Vector.h"

namespace engine {
class Sprite;
}

namespace game {

// What a skin's thumbnail shows: its picture (or none), the picture's UI size and the price.
class ThumbnailData {
public:
    ThumbnailData(std::shared_ptr<engine::Sprite> sprite, engine::Vector2 sizeDelta,
                  std::int32_t price)
        : Sprite(std::move(sprite)), SizeDelta(sizeDelta), Price(price) {}

    const std::shared_ptr<engine::Sprite> Sprite;
    const engine::Vector2 SizeDelta;
    const std::int32_t Price;
};

}  // namespace game
