#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class ThumbnailData;

// Draws a skin's picture and its price tag (in the skin list and in the purchase dialog).
class ThumbnailController : public engine::Component {
public:
    void Initialize(const ThumbnailData& thumbnailData);
    void SetActivePriceObject(bool isActive);

    // Scene content.
    engine::Ref<engine::Image> _thumbnailImage;
    engine::Ref<engine::GameObject> _priceObject;
    engine::Ref<engine::Text> _priceText;
};

}  // namespace game
