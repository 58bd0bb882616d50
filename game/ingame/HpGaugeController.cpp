#include "game/ingame/HpGaugeController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

// maxHp × percent / 100, truncated toward zero, without overflowing for percentages up to 100.
std::int64_t PercentOf(std::int64_t maxHp, int percent) {
    return maxHp / 100 * percent + maxHp % 100 * percent / 100;
}

}  // namespace

void HpGaugeController::Initialize(std::int64_t maxHp, const std::vector<int>& percentList) {
    if (percentList.size() < _hpGaugeList.size()) {
        // The segments past the last band keep whatever they show.
        engine::Log::Error(
            engine::FormatPlaceholder("{0} is invalid value", std::to_string(percentList.size())));
    }
    _hpGaugeDataList.clear();
    _hpGaugeDataList.reserve(percentList.size());
    std::int64_t upper = maxHp;
    for (int percent : percentList) {
        const std::int64_t lower = PercentOf(maxHp, percent);
        _hpGaugeDataList.emplace_back(upper - lower, lower);
        upper = lower;
    }
    for (const engine::Ref<engine::Image>& gauge : _hpGaugeList) {
        if (engine::Image* image = gauge.Get()) {
            image->SetFillAmount(1.0f);
        }
    }
}

void HpGaugeController::UpdateHpBar(std::int64_t hp) {
    const std::size_t count = std::min(_hpGaugeList.size(), _hpGaugeDataList.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::Image* image = _hpGaugeList[i].Get();
        if (image == nullptr || image->GetFillAmount() == 0.0f) {
            continue;
        }
        const auto [size, lower] = _hpGaugeDataList[i];
        if (hp < lower) {
            image->SetFillAmount(0.0f);
        } else if (size <= 0) {
            // A band without hit points (percentages that do not fall) is full while hp reaches it.
            image->SetFillAmount(1.0f);
        } else {
            const float fill =
                static_cast<float>(static_cast<double>(hp) - static_cast<double>(lower)) /
                static_cast<float>(size);
            image->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
        }
    }
}

}  // namespace game
