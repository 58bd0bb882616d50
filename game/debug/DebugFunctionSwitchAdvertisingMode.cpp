/*
 * Keeps an index that is read from the ad manager on opening, stepped by a tap and written back,
 * then drawn as a label.
 */
#include "game/debug/DebugFunctionSwitchAdvertisingMode.h"

#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdvertisingMode.h"
#include "game/debug/SwitchLabel.h"

namespace game {
namespace {

// Must stay the highest mode value: OnClick wraps after it, so a mode placed behind it would not
// be reached.
constexpr auto LargestMode = static_cast<std::int32_t>(AdvertisingMode::InActive);

}  // namespace

void DebugFunctionSwitchAdvertisingMode::OnEnable() {
    if (AdManager* ads = AdManager::Instance()) {
        _currentIndex = static_cast<std::int32_t>(ads->Mode);
    }
    RefreshLabel();
}

void DebugFunctionSwitchAdvertisingMode::OnClick() {
    _currentIndex = _currentIndex + 1 > LargestMode ? 0 : _currentIndex + 1;
    // With no ad manager the index still steps and the label follows it, but no mode is changed.
    if (AdManager* ads = AdManager::Instance()) {
        ads->Mode = static_cast<AdvertisingMode>(_currentIndex);
    }
    RefreshLabel();
}

void DebugFunctionSwitchAdvertisingMode::RefreshLabel() {
    if (!_valueText) {
        return;
    }
    switch (static_cast<AdvertisingMode>(_currentIndex)) {
        case AdvertisingMode::InActive:
            ShowSwitchState(*_valueText, false);
            break;
        case AdvertisingMode::Active:
            ShowSwitchState(*_valueText, true);
            break;
        default:
            break;  // a value outside the modes leaves the label as it is
    }
}

}  // namespace game
