/*
 * Copies a skin's thumbnail data into the card's image and price text. Initialize writes the price
 * but does not decide whether the tag is visible, so callers follow it with SetActivePriceObject:
 * the skin list hides the tag for owned skins, while the purchase dialog shows it.
 */
#include "game/title/ThumbnailController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/SceneObjectExtensions.h"
#include "game/title/ThumbnailData.h"

namespace game {

void ThumbnailController::Initialize(const ThumbnailData& thumbnailData) {
    if (engine::Image* image = _thumbnailImage.Get()) {
        image->SetSprite(thumbnailData.Sprite);
        // A skin without a picture leaves the card's window empty rather than a white square.
        image->SetEnabled(thumbnailData.Sprite != nullptr);
        // The size comes from the data and not from the sprite, so pictures of different sizes
        // fill the same area.
        if (engine::RectTransform* rect = GetRectTransform(*image)) {
            rect->SetSizeDelta(thumbnailData.SizeDelta);
        }
    }
    if (engine::Text* text = _priceText.Get()) {
        text->SetText(std::to_string(thumbnailData.Price));
    }
}

void ThumbnailController::SetActivePriceObject(bool isActive) {
    if (engine::GameObject* price = _priceObject.Get()) {
        price->SetActive(isActive);
    }
}

}  // namespace game
