#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

// Shows a whole number with one image per digit, picking each image's sprite from the digit
// sprites (index = value). Leading zeros can be hidden: their images are switched off.
class NumberSpriteController : public engine::Component {
public:
    // Shows `num` across all digit images, zero-padded to their count. With `isShowZero` false
    // the leading zeros are hidden; zeros after the first other digit always show. A negative
    // number, or one with more digits than there are images, is reported and changes nothing.
    void SetNumberList(int num, bool isShowZero);
    // Sets the image at `index`, counted from the left from 0, to the sprite of |singleNum|
    // (0 to 10), or hides it for a zero when `isShowZero` is false.
    void SetNumberInListIndex(int singleNum, int index, bool isShowZero = true);
    // The same, counted from the right from 1 (1 = the ones digit).
    void SetNumberInDigitIndex(int singleNum, int digitIndex, bool isShowZero = true);

    // Scene content: the digit images from left (most significant) to right, and the sprite of
    // each value (an eleventh one serves value 10).
    std::vector<engine::Ref<engine::Image>> _numImageList;
    std::vector<std::shared_ptr<engine::Sprite>> _numberSpriteList;
};

}  // namespace game
