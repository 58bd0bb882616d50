/*
 * Ties the log window to the panel: set-up starts its capture, a tap shows it and disabling hides
 * it, while the capture goes on.
 */
#include "game/debug/DebugFunctionDebugLog.h"

#include "game/debug/LogMessageWindow.h"

namespace game {

void DebugFunctionDebugLog::Initialize() {
    if (_logMessageWindow) {
        _logMessageWindow->Initialize();
    }
}

void DebugFunctionDebugLog::OnClick() {
    if (_logMessageWindow) {
        _logMessageWindow->Show();
    }
}

void DebugFunctionDebugLog::OnDisable() {
    if (_logMessageWindow) {
        _logMessageWindow->Hide();
    }
}

}  // namespace game
