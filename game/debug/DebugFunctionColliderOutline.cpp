/*
 * Flips the debug view flag and mirrors it in a label. The view system holds the real state, while
 * _shown remembers what the label last displayed, so the check in Update rewrites the label just
 * when the flag was changed elsewhere.
 */
#include "game/debug/DebugFunctionColliderOutline.h"

#include "engine/core/Engine.h"
#include "engine/debug/DebugViewSystem.h"
#include "engine/ui/Text.h"
#include "game/debug/SwitchLabel.h"

namespace game {
namespace {

engine::DebugViewSystem& Views() {
    return engine::Engine::Current().GetSystem<engine::DebugViewSystem>();
}

}  // namespace

void DebugFunctionColliderOutline::OnEnable() {
    RefreshLabel(Views().IsEnabled());
}

void DebugFunctionColliderOutline::Update() {
    if (const bool on = Views().IsEnabled(); on != _shown) {
        RefreshLabel(on);
    }
}

void DebugFunctionColliderOutline::OnClick() {
    engine::DebugViewSystem& views = Views();
    views.SetEnabled(!views.IsEnabled());
    RefreshLabel(views.IsEnabled());
}

void DebugFunctionColliderOutline::RefreshLabel(bool on) {
    _shown = on;
    if (_valueText) {
        ShowSwitchState(*_valueText, on);
    }
}

}  // namespace game
