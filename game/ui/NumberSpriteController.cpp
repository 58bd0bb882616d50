/*
 * Spreads a number over a row of digit images. SetNumberList makes a padded digit string and
 * passes each digit to SetNumberInListIndex, which picks the sprite or hides the image;
 * SetNumberInDigitIndex converts a position from the right and ends in the same method. A value or
 * position out of range is logged and its image left alone.
 */
#include "game/ui/NumberSpriteController.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/ui/Image.h"
#include "game/frame/SceneObjectExtensions.h"

namespace game {
namespace {

constexpr int MaxSingleNumber = 10;

void ReportInvalid(std::int64_t value) {
    engine::Log::Error(engine::FormatPlaceholder("{0} is invalid value", std::to_string(value)));
}

}  // namespace

void NumberSpriteController::SetNumberList(int num, bool isShowZero) {
    const int n = static_cast<int>(_numImageList.size());
    if (n == 0) {
        return;
    }
    // Zero-padded to the number of images; a single image shows the number as it is.
    std::string s = std::to_string(num);
    // This keeps a minus sign out of the digit arithmetic below and the padding count from
    // dropping below zero.
    if (num < 0 || static_cast<int>(s.size()) > n) {
        ReportInvalid(num);
        return;
    }
    s.insert(0, static_cast<std::size_t>(n) - s.size(), '0');

    bool showSoFar = isShowZero;
    for (int i = 0; i < n; ++i) {
        const int d = s[static_cast<std::size_t>(i)] - '0';
        // Stays true from the first non-zero digit on: 305 on five images hides two and shows 3,
        // 0, 5. With isShowZero false, the number 0 hides every image.
        showSoFar = showSoFar || d != 0;
        SetNumberInListIndex(d, i, showSoFar);
    }
}

void NumberSpriteController::SetNumberInListIndex(int singleNum, int index, bool isShowZero) {
    // Widened before the absolute value is taken, because the lowest int has no positive
    // counterpart in int.
    const std::int64_t v = std::llabs(static_cast<std::int64_t>(singleNum));
    if (v > MaxSingleNumber || v >= static_cast<std::int64_t>(_numberSpriteList.size())) {
        ReportInvalid(v);
        return;
    }
    if (index < 0 || index >= static_cast<int>(_numImageList.size())) {
        ReportInvalid(index);
        return;
    }
    engine::Image* image = _numImageList[static_cast<std::size_t>(index)].Get();
    if (image == nullptr) {
        return;
    }
    if (v != 0 || isShowZero) {
        SetActive(*image, true);
        image->SetSprite(_numberSpriteList[static_cast<std::size_t>(v)]);
    } else {
        SetActive(*image, false);
    }
}

void NumberSpriteController::SetNumberInDigitIndex(int singleNum, int digitIndex, bool isShowZero) {
    if (digitIndex <= 0) {
        ReportInvalid(digitIndex);
        return;
    }
    // With four images, digit 1 becomes index 3 and digit 4 index 0; digit 5 gives -1 and is
    // reported.
    const std::int64_t index = static_cast<std::int64_t>(_numImageList.size()) - digitIndex;
    if (index < 0) {
        ReportInvalid(index);
        return;
    }
    SetNumberInListIndex(singleNum, static_cast<int>(index), isShowZero);
}

}  // namespace game
